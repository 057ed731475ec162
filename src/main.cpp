// vfedit: the Vantorix v1.40 File Base Editor. The board's files are found in
// the current directory; the command line only asks for help or the version.
// A command that cannot run says why in one line on standard error and exits
// with 2, before anything is shown.
#include <cstdio>
#include <string>

#include "kit/terminal_curses.h"
#include "shell/arguments.h"
#include "shell/board_check.h"
#include "shell/startup.h"

namespace {

int Refuse(const std::string &problem) {
    std::fprintf(stderr, "vfedit: %s\n", problem.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    ProgramArguments arguments;
    std::string problem;
    if (!ParseArguments(argc, argv, arguments, problem)) return Refuse(problem);
    switch (arguments.Command) {
    case ProgramCommand::Help:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case ProgramCommand::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case ProgramCommand::Editor:
        break;
    }
    if (arguments.NeedsBoard && !CheckBoardDirectory(arguments.WritesBoard, problem))
        return Refuse(problem);
    if (arguments.NeedsTerminal && !StartCursesTerminal(problem)) return Refuse(problem);
    StartProgram();
}
