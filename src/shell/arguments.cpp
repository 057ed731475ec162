/*
 * Turns the command line into a ProgramArguments or a problem text. ParseArguments first lets
 * TakeBoardDirectory consume the leading board options, moving an index past each, then looks the
 * next word up in Commands and copies that row's flags. The words behind it become operands, whose
 * meaning is not looked at here. Nothing is printed or opened: the help and version functions just
 * return their text as well.
 */
#include "shell/arguments.h"

#include <string_view>

#ifndef VFEDIT_VERSION
// Used when the build defines none; it must be a string literal, because VersionText joins it to
// its neighbours at compile time.
#define VFEDIT_VERSION "unknown"
#endif

namespace {

struct CommandRow {
    std::string_view Name; // empty: no argument at all
    ProgramCommand Command;
    bool NeedsBoard;
    bool WritesBoard;
    bool NeedsTerminal;
    bool TakesOperands;
};

// The lookup takes the first row that fits; both help spellings have a row of their own.
const CommandRow Commands[] = {
    {"", ProgramCommand::Editor, true, true, true, false},
    {"--help", ProgramCommand::Help, false, false, false, false},
    {"-h", ProgramCommand::Help, false, false, false, false},
    {"--version", ProgramCommand::Version, false, false, false, false},
    {"check", ProgramCommand::Check, true, false, false, true},
    {"list", ProgramCommand::List, true, false, false, true},
    {"add", ProgramCommand::Add, true, false, false, true},
};

constexpr std::string_view Usage = "usage: vfedit [-C DIR] [--help | --version | check [options] "
                                   "| list [options] | add [options]]";

// -C DIR, -CDIR, --board DIR and --board=DIR: true when argv[first] is one,
// with first moved past it and the directory in board.
bool TakeBoardDirectory(int argc, const char *const *argv, int &first, std::string &board,
                        std::string &problem) {
    const std::string_view word = argv[first];
    std::string_view option = word;
    const char *value = nullptr;
    if (word == "-C" || word == "--board") {
        if (first + 1 >= argc) {
            problem = std::string(word) + " needs the board's directory; ";
            return false;
        }
        value = argv[first + 1];
        first += 2;
    } else if (word.starts_with("--board=")) {
        option = "--board";
        // 8 is the length of "--board=": "--board=/bbs" leaves "/bbs", and a bare "--board="
        // leaves an empty value, refused below.
        value = argv[first] + 8;
        first += 1;
    } else if (word.starts_with("-C")) {
        // The bare "-C" was taken above, so at least one character follows: "-C/bbs" gives "/bbs".
        option = "-C";
        value = argv[first] + 2;
        first += 1;
    } else {
        // Not a board option: first stays put, which the caller reads as the end of these options.
        return true;
    }
    // An empty directory is refused below, so a non-empty board can only come from an earlier
    // option.
    if (!board.empty()) {
        problem = "the board's directory is given twice; ";
        return false;
    }
    board = value;
    if (board.empty()) problem = std::string(option) + " needs the board's directory; ";
    return !board.empty();
}

} // namespace

// A command that refuses its operands has already filled arguments when the result is false, so
// they count only after true.
bool ParseArguments(int argc, const char *const *argv, ProgramArguments &arguments,
                    std::string &problem) {
    std::string board;
    int first = 1;
    while (first < argc && argv[first] != nullptr) {
        const int at = first;
        if (!TakeBoardDirectory(argc, argv, first, board, problem)) {
            problem += Usage;
            return false;
        }
        if (first == at) break;
    }
    const bool none = first >= argc || argv[first] == nullptr;
    const std::string_view name = none ? "" : argv[first];
    for (const CommandRow &row : Commands) {
        // An empty argument, as in vfedit "", equals the editor row's name too; none keeps it out,
        // so it ends as unknown.
        if (row.Name != name || (row.Name.empty() && !none)) continue;
        arguments = ProgramArguments{row.Command,       row.NeedsBoard, row.WritesBoard,
                                     row.NeedsTerminal, board,          {}};
        // A board option behind the command is no longer taken as one: check -C /bbs gives the
        // operands -C and /bbs.
        for (int k = first + 1; k < argc; ++k)
            arguments.Operands.emplace_back(argv[k]);
        if (!row.TakesOperands && !arguments.Operands.empty()) {
            problem = "unexpected argument '" + arguments.Operands[0] + "'; ";
            problem += Usage;
            return false;
        }
        return true;
    }
    problem = "unknown argument '" + std::string(name) + "'; ";
    problem += Usage;
    return false;
}

std::string VersionText() {
    return "vfedit " VFEDIT_VERSION " (Vantorix v1.40 File Base Editor)\n";
}

// Plain text, not built from Commands or Usage, so a changed command has to be changed here too.
std::string HelpText() {
    return "vfedit - the Vantorix v1.40 File Base Editor\n"
           "\n"
           "Usage: vfedit [-C DIR]            edit the file base (a terminal of 80 x 25)\n"
           "       vfedit [-C DIR] check      report what is wrong with the whole board\n"
           "       vfedit [-C DIR] list       list every entry, area by area\n"
           "       vfedit [-C DIR] add        enter the files that have no entry yet\n"
           "                                  (add --dry-run says what, changing nothing)\n"
           "       vfedit COMMAND --help      the command's options and exit status\n"
           "       vfedit --help | --version  this text, or the version\n"
           "-C DIR, --board DIR: the board's directory, which holds the area directory\n"
           "files areadir.1 ... areadir.5 (else the current one); its dosdevices/c: is a\n"
           "link to the directory that is DOS drive C:, and so on for each drive. The\n"
           "editor writes there and in the data files; check and list only read.\n"
           "Exit status of the editor: 1 at every normal end, 2 when it cannot start, a\n"
           "DOS runtime error number when a file operation fails (101: disk full).\n"
           "\n"
           "Keys (all of them in the manual: man vfedit):\n"
           "  every list       arrows, Home, End, PgUp, PgDn move; a typed letter selects\n"
           "                   the next row that begins with it and opens it\n"
           "  conference menu  Enter or 1-5 opens a conference; Esc, Tab or Ins ends\n"
           "  area list        Enter files  Tab tag  Ins move offline  [ or . add  Esc back\n"
           "  file list        Enter edit  Tab tag  Del delete  Ins move  [ view  Esc back\n"
           "  record editor    Enter, Tab fields  PgDn, ^K^D store  Esc drop  F2 describe\n"
           "  at any key wait  Ctrl+Z suspends vfedit; fg brings it back\n";
}
