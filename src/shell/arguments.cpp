#include "shell/arguments.h"

#include <string_view>

#ifndef VFEDIT_VERSION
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

const CommandRow Commands[] = {
    {"", ProgramCommand::Editor, true, true, true, false},
    {"--help", ProgramCommand::Help, false, false, false, false},
    {"-h", ProgramCommand::Help, false, false, false, false},
    {"--version", ProgramCommand::Version, false, false, false, false},
    {"check", ProgramCommand::Check, true, false, false, true},
    {"list", ProgramCommand::List, true, false, false, true},
    {"add", ProgramCommand::Add, true, false, false, true},
};

constexpr std::string_view Usage =
    "usage: vfedit [--help | --version | check [options] | list [options] | add [options]]";

} // namespace

bool ParseArguments(int argc, const char *const *argv, ProgramArguments &arguments,
                    std::string &problem) {
    const bool none = argc < 2 || argv[1] == nullptr;
    const std::string_view name = none ? "" : argv[1];
    for (const CommandRow &row : Commands) {
        if (row.Name != name || (row.Name.empty() && !none)) continue;
        arguments =
            ProgramArguments{row.Command, row.NeedsBoard, row.WritesBoard, row.NeedsTerminal, {}};
        for (int k = 2; k < argc; ++k)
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

std::string HelpText() {
    return "vfedit - the Vantorix v1.40 File Base Editor\n"
           "\n"
           "Usage: vfedit              edit the board's file base (a terminal of 80 x 25)\n"
           "       vfedit check        report what is wrong with the whole board\n"
           "                           [--content] compare files of one size too\n"
           "                           [--json] for scripts  [--cp437] texts as stored\n"
           "       vfedit list         every entry of the board, area by area\n"
           "                           [--format text|csv|json] [--conference N]\n"
           "                           [--area N] [--offline] [--cp437]\n"
           "       vfedit add          enter the files in the areas' directories that\n"
           "                           have no entry, described from the files\n"
           "                           [--conference N] [--area M] [--no-describe]\n"
           "                           [--dry-run] [--json] [--cp437]\n"
           "       vfedit --help       show this text\n"
           "       vfedit --version    show the version\n"
           "\n"
           "Run it in the board's directory, the one that holds areadir.1 ... areadir.5.\n"
           "DOS drive letters are host directories named in the folder dosdevices/\n"
           "there: dosdevices/c: is a link to the directory that is drive C:. vfedit\n"
           "writes the board's data files and makes its swap files in the current\n"
           "directory, so it needs write access to both; check and list only read.\n"
           "check exits with 0 when it finds nothing, 1 when it finds something.\n"
           "add appends new entries under the data files' locks, beside a running\n"
           "board; it never changes an existing entry, never moves or erases a file\n"
           "and writes nothing but the data files it appends to. It adds nothing\n"
           "while a move or deletion is unfinished. It exits with 0 when it added\n"
           "all it found, 1 when it skipped an area or left a file, 2 when it could\n"
           "not run; --dry-run says what it would add and changes nothing.\n"
           "\n"
           "Keys:\n"
           "  every list       cursor keys, Home, End, PgUp, PgDn move; a letter jumps\n"
           "  conference menu  Enter or 1-5 opens a conference; Esc, Tab or Ins ends vfedit\n"
           "  area list        Enter files  Tab tag  Ins move offline entries of tagged\n"
           "                   areas  [ add by hand  . add offline files  Esc back\n"
           "  file list        Enter edit  Tab tag  Del delete tagged  Ins move tagged\n"
           "                   [ view  Esc back\n"
           "  record editor    Enter, Tab, Shift+Tab, Up, Down fields; PgDn, Ctrl+Enter\n"
           "                   or ^K^D store and go on; PgUp store and go back; Esc\n"
           "                   leave without storing; F2 the description from the file\n"
           "  at any key wait  Ctrl+Z suspends vfedit; fg brings it back\n"
           "\n"
           "More in the manual: man vfedit\n";
}
