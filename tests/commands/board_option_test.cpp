// -C DIR and --board DIR: every command run from another directory against a
// board says what it says run inside that board, with the same status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/report_board.h"
#include "support/temp_dir.h"

namespace {

TEST(BoardOption, EachCommandFromElsewhereSaysWhatItSaysInTheBoard) {
    struct Case {
        std::vector<std::string> Board; // the option and the board's directory as it takes them
        std::vector<std::string> Command;
    };
    const auto dash = [](const std::string &dir) { return std::vector<std::string>{"-C", dir}; };
    const auto board = [](const std::string &dir) {
        return std::vector<std::string>{"--board", dir};
    };
    const auto equals = [](const std::string &dir) {
        return std::vector<std::string>{"--board=" + dir};
    };
    for (const auto &option : {+dash, +board, +equals})
        for (const std::vector<std::string> &command : std::vector<std::vector<std::string>>{
                 {"check"}, {"list", "--format", "csv"}, {"add", "--dry-run"}, {"add"}}) {
            SCOPED_TRACE(option("DIR")[0] + " " + command[0] + " " +
                         (command.size() > 1 ? command[1] : ""));
            // Two boards alike, spoilt alike: an area without its data file
            // and a file without an entry, so that each command has
            // something to say.
            CleanBoard inside, elsewhere;
            for (const CleanBoard *b : {&inside, &elsewhere}) {
                b->WriteFile("FILES/UTIL/NEW.ZIP", 50);
                std::filesystem::remove(b->Path("DATA/GAMES.dir"));
            }
            const CommandRun here = RunVfedit(inside, command);
            TempDir other;
            std::vector<std::string> argv = {VfeditBinary()};
            for (const std::string &word : option(elsewhere.Dir.Path))
                argv.push_back(word);
            argv.insert(argv.end(), command.begin(), command.end());
            CommandRun there;
            ASSERT_TRUE(RunCommand(argv, other.Path, there.Status, there.Out, there.Err));
            EXPECT_EQ(there.Status, here.Status);
            EXPECT_EQ(there.Out, here.Out);
            EXPECT_EQ(there.Err, here.Err);
            EXPECT_NE(here.Out, "");
            EXPECT_TRUE(std::filesystem::is_empty(other.Path));
        }
}

} // namespace
