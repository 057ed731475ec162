// vfedit: the Vantorix v1.40 File Base Editor. The board's files are found in
// the current directory, or in the one -C names; without arguments vfedit is
// the editor, "check" and "list" are the read-only commands, "add" enters the
// files without an entry, and the command line can ask for help or the
// version. A command that cannot
// run says why in one line on standard error and exits with 2, before anything
// is shown.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/wrap_text.h"
#include "commands/add.h"
#include "commands/check.h"
#include "commands/list.h"
#include "shell/arguments.h"
#include "shell/board_check.h"
#include "shell/startup.h"
#include "tui/terminal_curses.h"

namespace {

// On a terminal a refusal longer than a row breaks at a word, not where the
// terminal would cut it; elsewhere (a log, a pipe) it stays one line.
int Refuse(const std::string &problem) {
    const std::string line = "vfedit: " + problem;
    winsize size{};
    if (!isatty(STDERR_FILENO) || ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col < 2) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return 2;
    }
    for (const std::string &part : WrapAtWords(line, size.ws_col - 1u, "  "))
        std::fprintf(stderr, "%s\n", part.c_str());
    return 2;
}

// --help, --version and a command's --help: 0 once the text is out, 2 when standard output took
// less than all of it (closed, full).
int PrintText(const std::string &text) {
    errno = 0;
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    const int error = errno;
    std::clearerr(stdout);
    return Refuse(std::string("cannot write to standard output") +
                  (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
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

} // namespace

int main(int argc, char **argv) {
    ProgramArguments arguments;
    CheckOptions check;
    ListOptions list;
    AddOptions add;
    std::string problem;
    if (!ParseArguments(argc, argv, arguments, problem)) return Refuse(problem);
    switch (arguments.Command) {
    case ProgramCommand::Help:
        return PrintText(HelpText());
    case ProgramCommand::Version:
        return PrintText(VersionText());
    case ProgramCommand::Check:
        if (!ParseCommandOptions(arguments, CheckUsage, ParseCheckOptions, check, problem))
            return Refuse(problem);
        if (check.Help) return PrintText(std::string(CheckHelp));
        break;
    case ProgramCommand::List:
        if (!ParseCommandOptions(arguments, ListUsage, ParseListOptions, list, problem))
            return Refuse(problem);
        if (list.Help) return PrintText(std::string(ListHelp));
        break;
    case ProgramCommand::Add:
        if (!ParseCommandOptions(arguments, AddUsage, ParseAddOptions, add, problem))
            return Refuse(problem);
        if (add.Help) return PrintText(std::string(AddHelp));
        break;
    case ProgramCommand::Editor:
        break;
    }
    // Everything after, the swap files too, is as if the program had been started there.
    if (arguments.NeedsBoard && !arguments.BoardDirectory.empty() &&
        ::chdir(arguments.BoardDirectory.c_str()) != 0)
        return Refuse("cannot enter the board's directory " + arguments.BoardDirectory + ": " +
                      std::strerror(errno));
    if (arguments.NeedsBoard && !CheckBoardDirectory(arguments.WritesBoard, problem))
        return Refuse(problem);
    if (arguments.Command == ProgramCommand::Check) return RunCheckCommand(check);
    if (arguments.Command == ProgramCommand::List) return RunListCommand(list);
    if (arguments.Command == ProgramCommand::Add) return RunAddCommand(add);
    if (arguments.NeedsTerminal && !StartCursesTerminal(problem)) return Refuse(problem);
    StartProgram();
}
