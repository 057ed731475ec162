/*
 * Runs the program on a prepared board and turns what was recorded into gtest results. RunProgram
 * returns the ScenarioResult that EndedInOrder and Shows then search, and when they fail they
 * print the last recorded screen, so the log shows where the run stood. The BytesOf overloads copy
 * records as raw memory, so bytes behind a text's length count in a comparison too.
 */
#include "robust/robust_board.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/cp437.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {} // namespace

ScenarioResult RunProgram(const TestBoard &board, const std::vector<std::uint16_t> &keys,
                          void (*before)()) {
    return RunScenario(board.Dir.Path, keys, [before] {
        if (before) before();
        StartProgram();
    });
}

::testing::AssertionResult EndedInOrder(const ScenarioResult &r, std::string_view text) {
    const std::string_view shown = text.empty() ? "Vantorix v1.40 File Editor v1.3" : text;
    const ScreenSnapshot &last = r.Last();
    // All three must hold: the title left on a screen proves nothing if the run stopped at another
    // kind of snapshot or with another exit code.
    if (r.ExitCode == 1 && last.Kind == SnapshotProgramEnd && ScreenHas(last, shown))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "exit code " << r.ExitCode << ", last screen of kind " << int(last.Kind)
           << ", looked for \"" << Cp437ToUtf8(shown) << "\":\n"
           << ScreenPicture(last);
}

::testing::AssertionResult Shows(const ScenarioResult &r, std::string_view text) {
    if (FindScreen(r, text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "no screen shows \"" << Cp437ToUtf8(text) << "\"; the last:\n"
           << ScreenPicture(r.Last());
}

std::string BytesOf(const FileRecord &r) {
    return std::string(reinterpret_cast<const char *>(&r), sizeof r);
}

std::string BytesOf(const std::vector<AreaRecord> &areas) {
    return std::string(reinterpret_cast<const char *>(areas.data()),
                       areas.size() * sizeof(AreaRecord));
}

std::string BytesOf(const std::vector<FileRecord> &entries) {
    return std::string(reinterpret_cast<const char *>(entries.data()),
                       entries.size() * sizeof(FileRecord));
}
