// The checks made before the ncurses backend starts: newterm would fail on, or
// initscr exit for, each of these, so they are made first and a refusal leaves
// the terminal as it was. Nothing is written to the terminal here.
#pragma once

#include <string>

// True when stdin and stdout are terminals and term names a terminal type that
// terminfo knows and that can move the cursor; else false with the reason.
bool CheckTerminal(const char *term, std::string &problem);
