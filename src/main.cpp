// vfedit: the Vantorix v1.40 File Base Editor. The board's files are found in
// the current directory; without arguments vfedit is the editor, "check" and
// "list" are the read-only commands, and the command line can ask for help or
// the version. A command that cannot run says why in one line on standard
// error and exits with 2, before anything is shown.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kit/terminal_curses.h"
#include "report/check.h"
#include "report/list.h"
#include "shell/arguments.h"
#include "shell/board_check.h"
#include "shell/startup.h"

namespace {

int Refuse(const std::string &problem) {
    std::fprintf(stderr, "vfedit: %s\n", problem.c_str());
    return 2;
}

// A command's own options, from the words behind its name.
template <typename Options>
bool ParseCommandOptions(const ProgramArguments &arguments, std::string_view usage,
                         bool (*parse)(const std::vector<std::string_view> &, Options &,
                                       std::string &),
                         Options &options, std::string &problem) {
    const std::vector<std::string_view> words(arguments.Operands.begin(), arguments.Operands.end());
    if (parse(words, options, problem)) return true;
    problem += "; usage: " + std::string(usage);
    return false;
}

// Help is the answer asked for: on standard output, status 0.
int ShowCommandHelp(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}

} // namespace

int main(int argc, char **argv) {
    ProgramArguments arguments;
    CheckOptions check;
    ListOptions list;
    std::string problem;
    if (!ParseArguments(argc, argv, arguments, problem)) return Refuse(problem);
    switch (arguments.Command) {
    case ProgramCommand::Help:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case ProgramCommand::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case ProgramCommand::Check:
        if (!ParseCommandOptions(arguments, CheckUsage, ParseCheckOptions, check, problem))
            return Refuse(problem);
        if (check.Help) return ShowCommandHelp(CheckHelp);
        break;
    case ProgramCommand::List:
        if (!ParseCommandOptions(arguments, ListUsage, ParseListOptions, list, problem))
            return Refuse(problem);
        if (list.Help) return ShowCommandHelp(ListHelp);
        break;
    case ProgramCommand::Editor:
        break;
    }
    if (arguments.NeedsBoard && !CheckBoardDirectory(arguments.WritesBoard, problem))
        return Refuse(problem);
    if (arguments.Command == ProgramCommand::Check) return RunCheckCommand(check);
    if (arguments.Command == ProgramCommand::List) return RunListCommand(list);
    if (arguments.NeedsTerminal && !StartCursesTerminal(problem)) return Refuse(problem);
    StartProgram();
}
