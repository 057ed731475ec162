// The command line. Without arguments vfedit is the interactive editor; the
// first argument names another command, after the board's directory if
// given (-C DIR, --board DIR), which the program enters first, as if it had
// been started there. Every command is one row of the
// table in arguments.cpp, which says whether it needs the board (and then
// write access to it) and a terminal, so main makes the same start-up checks
// for all of them. --help and --version need neither; check, list and add
// need the board but no terminal, and take their own options
// (commands/options.h) as operands. None of them needs to write in the board
// directory: check and list only read, and add writes only the data files it
// appends to.
//
// ParseArguments is false for anything it does not know, with a one-line
// problem that ends in the usage; the caller prints it and exits with 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ProgramCommand : std::uint8_t { Editor, Help, Version, Check, List, Add };

struct ProgramArguments {
    ProgramCommand Command = ProgramCommand::Editor;
    bool NeedsBoard = true;            // the start-up checks of the board directory run first
    bool WritesBoard = true;           // and the current directory must be writable
    bool NeedsTerminal = true;         // the ncurses backend is started
    std::string BoardDirectory;        // -C DIR: entered before anything else; empty: stay
    std::vector<std::string> Operands; // what follows the command's name
};

bool ParseArguments(int argc, const char *const *argv, ProgramArguments &arguments,
                    std::string &problem);

// What --help and --version print on standard output.
std::string HelpText();
std::string VersionText();
