// vfedit: the Vantorix v1.40 File Base Editor. Without arguments, the editor;
// "check" and "list" are the read-only commands. The board's files are found
// in the current directory.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kit/terminal_curses.h"
#include "report/board_place.h"
#include "report/check.h"
#include "report/list.h"
#include "shell/startup.h"

namespace {

// The words behind the command's name, parsed by parse, then the board
// checked, then the command run.
template <typename Options>
int RunCommand(int argc, char **argv, std::string_view usage,
               bool (*parse)(const std::vector<std::string_view> &, Options &, std::string &),
               int (*run)(const Options &)) {
    const std::vector<std::string_view> args(argv + 2, argv + argc);
    Options options;
    std::string problem;
    if (!parse(args, options, problem)) {
        std::fprintf(stderr, "vfedit %s: %s; usage: %.*s\n", argv[1], problem.c_str(),
                     static_cast<int>(usage.size()), usage.data());
        return 2;
    }
    if (!CheckBoardPlace(problem)) {
        std::fprintf(stderr, "vfedit: %s\n", problem.c_str());
        return 2;
    }
    return run(options);
}

} // namespace

int main(int argc, char **argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "check")
        return RunCommand<CheckOptions>(argc, argv, CheckUsage, ParseCheckOptions, RunCheckCommand);
    if (command == "list")
        return RunCommand<ListOptions>(argc, argv, ListUsage, ParseListOptions, RunListCommand);
    std::string problem;
    if (!StartCursesTerminal(problem)) {
        std::fprintf(stderr, "vfedit: %s\n", problem.c_str());
        return 2;
    }
    StartProgram();
}
