// Keys as the ncurses backend gets them from wget_wch, translated to keyboard
// words (keys.h). Kept apart from the backend so that the table works on plain
// values: the caller passes what wget_wch gave (a function key code, or a
// character) and the codes that the terminal's description gives the Ctrl+
// cursor keys, which ncurses numbers only at run time.
#pragma once

#include <cstdint>

// Codes of the Ctrl+ cursor keys for this terminal (terminfo kPRV5, kNXT5,
// kHOM5, kEND5, kLFT5, kRIT5); 0 where the terminal has no such key.
struct ExtendedKeyCodes {
    int CtrlPgUp = 0;
    int CtrlPgDn = 0;
    int CtrlHome = 0;
    int CtrlEnd = 0;
    int CtrlLeft = 0;
    int CtrlRight = 0;
};

enum KeyOutcome : std::uint8_t {
    KeyGiven,   // the key is the keyboard word given back
    KeyIgnored, // a key the program has no use for (an unknown function key, NUL)
    KeyRefused, // text with no CP437 form: the operator hears a beep
    KeyResized, // the terminal changed its size
};

// functionKey: wget_wch answered KEY_CODE_YES, so code is a KEY_ value;
// otherwise code is a Unicode character.
KeyOutcome TranslateCursesKey(bool functionKey, std::uint32_t code,
                              const ExtendedKeyCodes &extended, std::uint16_t &word);
