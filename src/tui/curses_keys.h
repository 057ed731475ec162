// Keys as the ncurses backend gets them from wget_wch, translated to keyboard
// words (keys.h) on plain values, so that the tables can be tested apart from
// a terminal: the caller passes what wget_wch gave and the codes the
// terminal's description gives the Ctrl+ cursor keys (numbered only at run
// time). The backend teaches ncurses the xterm forms of the editing keys
// (UsualKeySequences) wherever the description names others or none; an
// escape sequence that still matches nothing is read to its end and dropped
// (EscapeSequenceStep), and so is Alt+key (Esc, then a key that starts no
// sequence within the Esc wait), so neither acts as Esc and typed letters.
// LF is Ctrl+Enter (CR is Enter), and so are CSI 13;5u and CSI 27;5;13~.
#pragma once

#include <cstdint>
#include <string>

// Codes of the Ctrl+ cursor keys for this terminal (terminfo kPRV5, kNXT5,
// kHOM5, kEND5, kLFT5, kRIT5); 0 where the terminal has no such key.
struct ExtendedKeyCodes {
    int CtrlPgUp = 0;
    int CtrlPgDn = 0;
    int CtrlHome = 0;
    int CtrlEnd = 0;
    int CtrlLeft = 0;
    int CtrlRight = 0;
    int CtrlEnter = 0; // the code both CtrlEnterSequences are bound to
};

enum KeyOutcome : std::uint8_t {
    KeyGiven,   // the key is the keyboard word given back
    KeyIgnored, // a key the program has no use for (an unknown function key, NUL)
    KeyRefused, // text with no CP437 form: the operator hears a beep
    KeyResized, // the terminal changed its size
    KeySuspend, // Ctrl+Z: stop the program for the shell's job control
};

struct KeySequence {
    const char *Text;
    int Code; // a KEY_ value
};

// The forms of Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1,
// Shift+Tab and keypad Enter that the common emulators send (xterm, tmux and
// screen, the Linux console, rxvt); count gives their number.
const KeySequence *UsualKeySequences(int &count);

// The xterm forms of the Ctrl+ cursor keys, for a description that has no
// kPRV5 .. kRIT5: Ctrl+PgUp, Ctrl+PgDn, Ctrl+Home, Ctrl+End, Ctrl+Left,
// Ctrl+Right, in the order of ExtendedKeyCodes.
extern const char *const CtrlKeySequences[6];

// The extended keyboard forms of Ctrl+Enter (xterm's modifyOtherKeys and the
// CSI u form), which no terminal description names.
extern const char *const CtrlEnterSequences[2];

enum SequenceStep : std::uint8_t {
    NotASequence, // an Esc of its own; the bytes after it are keys of their own
    SequenceGoesOn,
    SequenceEnds, // the bytes so far and this one are one key to be dropped
};

// Whether next continues the escape sequence whose bytes after the Esc are
// sofar (empty for the first byte): CSI ("[", parameters, a final byte), SS3
// ("O" and one byte) and the Linux console's "[[" and one letter.
SequenceStep EscapeSequenceStep(const std::string &sofar, std::uint32_t next);

// functionKey: wget_wch answered KEY_CODE_YES, so code is a KEY_ value;
// otherwise code is a Unicode character.
KeyOutcome TranslateCursesKey(bool functionKey, std::uint32_t code,
                              const ExtendedKeyCodes &extended, std::uint16_t &word);
