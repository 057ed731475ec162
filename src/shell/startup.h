// Start-up and the outermost screens: the conference menu and the exit screen.
// StartProgram initialises the kit's services, binds the five extra pick keys
// (Tab, Ins, Del, "[", "." to CmdTab .. CmdPeriod; "Keyboard Error!" and exit
// code 1 if the pick refuses one), names the program's own files that are not
// its own (own_files.h), finishes an operation that was interrupted
// (interrupted.h) unless one of them is the plan's, and runs the conference
// menu. It never returns.
#pragma once

#include <cstdint>

[[noreturn]] void StartProgram();
// The five conferences from the row of conference on, which keeps the one
// chosen; Enter opens its area list. Esc, Tab and Ins end the program through
// the exit screen with exit code 1.
[[noreturn]] void ConferenceMenu(std::uint16_t &conference);
