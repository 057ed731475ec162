// The program's stop, beneath every layer: orderly ends, runtime errors and
// the stops of the services all leave through EndProgram, and their last line
// goes through StopLine. What the line is written on and what is restored
// before the exit is the top's to say: the terminal installs the console and
// its own finish (tui/terminal.h), a command standard error with its name.
// Until one is installed the line goes to standard error and the end is a
// plain exit.
#pragma once

#include <string_view>

struct ProgramStop {
    void (*WriteLine)(std::string_view line) = nullptr;
    // Called once, from EndProgram, before the exit: restore what was taken.
    void (*Finish)(int exitCode) = nullptr;
};
void InstallProgramStop(const ProgramStop &stop);

// The stop lines on standard error, as "<program>: <line>" (program names the
// command, "vfedit check"), after whatever the command has put out; finish,
// when given, takes back what the command has begun.
void StopLinesToStandardError(const char *program, void (*finish)(int exitCode) = nullptr);

// The last line of a stop, written where the installed writer writes.
void StopLine(std::string_view line);

[[noreturn]] void EndProgram(int exitCode);

// An orderly stop: its message line, then exit code 1.
[[noreturn]] void StopWithMessage(std::string_view message);
