// Terminal backends show the console's screen model and deliver keyboard words
// (scan code in the high byte, character in the low byte; keys.h). The console
// holds one backend at a time; the real program uses the ncurses one
// (terminal_curses.h), the tests the scripted one (terminal_script.h).
//
// Program end: every orderly end and every runtime error leaves through
// EndProgram (host/program_stop.h); UseTerminal installs the console as the
// stop's writer and the backend's Finish, which restores the terminal and
// leaves the final screen readable, before the exit. A backend that meets an end
// condition while waiting for a key (a signal, a lost terminal, the end of a
// script) calls EndProgram itself; nothing is ever cut short outside a key wait.
#pragma once

#include <cstdint>

#include "host/program_stop.h"
#include "tui/console.h"

struct Terminal {
    virtual ~Terminal() = default;
    // Brings the terminal up to date with the model.
    virtual void Show(const ScreenState &screen) = 0;
    // Blocks until the next keyboard word; shows the model first.
    virtual std::uint16_t ReadKeyWord(const ScreenState &screen) = 0;
    virtual void Beep() = 0;
    // Forgets the keys typed so far and not yet read.
    virtual void DropTypedKeys() {}
    // Called once, from EndProgram: restore the terminal, leave the final screen.
    virtual void Finish(const ScreenState &screen, int exitCode) = 0;
    // While an operation waits on another process: waits up to ms for fd to
    // turn readable, letting in the signals a key wait lets in; true when one
    // of them asks the program to end. Keys are not read. Plain poll here.
    virtual bool WaitBeside(int fd, int ms);
    // The end such a signal asked for, once the operation has tidied up.
    [[noreturn]] virtual void EndAsSignalled();
};

void UseTerminal(Terminal *terminal);
Terminal *CurrentTerminal();
