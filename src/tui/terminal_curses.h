// The ncurses backend: shows the screen model on a real terminal and delivers
// its keys as keyboard words.
//
// It draws only the cells that changed, maps CP437 to Unicode in a UTF-8 locale
// (to ACS line drawing or "?" otherwise), maps DOS colours to the terminal's
// (bright foregrounds as bold where it has fewer than 16), hides the cursor
// where the model does and beeps with the bell. The screen is centred on a
// larger terminal; a smaller one shows one line saying so until it is resized.
// Keys: arrows, Home/End, PgUp/PgDn, Ctrl+PgUp/PgDn, Ins, Del, F1, Shift+Tab,
// Backspace, Enter (CR), Ctrl+Enter (LF and its extended forms), UTF-8 text to
// CP437; raw mode, so Ctrl+C arrives as a key (Ctrl+Break) and never kills the
// program. Esc acts once the Esc wait is over (100 ms, or ESCDELAY), so a
// sequence split by a slow link still arrives as its key; Alt+key (Esc and a
// key within the wait) and unknown escape sequences are dropped whole.
// Ctrl+Z (or SIGTSTP) suspends the program at a key wait and fg brings the
// screen back as it was. SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2
// and a lost terminal end the program in order at the next key wait (exit
// code 1), erasing the lists' swap files: the signals it watches (SIGWINCH
// too) are blocked outside that wait, so no file operation is ever cut short
// by them. SIGXFSZ is ignored: a write past a file-size limit fails as a
// write. Keys typed ahead can be dropped (flushinp). Finish restores the terminal and
// prints the final screen as text, so the last messages stay readable in the
// shell.
#pragma once

#include <string>

// False, with the reason, when there is no usable terminal (no TERM, an unknown
// TERM, no tty); nothing has been changed on the terminal then.
bool StartCursesTerminal(std::string &problem);
