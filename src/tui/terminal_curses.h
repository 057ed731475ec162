// The ncurses backend: shows the screen model on a real terminal, changed
// cells only (CP437 as Unicode in a UTF-8 locale, else ACS line drawing or
// "?"; the colours as curses_cells.h maps them), the cursor hidden where the
// model hides it, the bell for a beep; and delivers its keys as keyboard
// words (curses_keys.h), in raw mode, so Ctrl+C is a key (Ctrl+Break). Esc
// acts once the Esc wait (100 ms, or ESCDELAY) is over; keys typed ahead are
// dropped with flushinp. The screen is centred on a larger
// terminal; a smaller one shows one line saying so until it is resized. Ctrl+Z
// or SIGTSTP suspends at a key wait, fg brings the screen back. SIGHUP,
// SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2 and a lost terminal end the
// program in order at the next key wait (exit code 1, the swap files erased):
// they and SIGWINCH are blocked outside it, so no file operation is cut short.
// SIGXFSZ is ignored, so a write past a file-size limit fails as a write.
// Finish restores the terminal and prints the final screen as text.
#pragma once

#include <string>

// Starts the backend and makes it the console's (UseTerminal). False, with the
// reason, when there is no usable terminal (no TERM, an unknown TERM, no tty);
// nothing has been changed on the terminal then.
bool StartCursesTerminal(std::string &problem);
