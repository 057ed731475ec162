// Keys as the ncurses backend gets them from wget_wch, translated to keyboard
// words (keys.h). Kept apart from the backend so that the tables work on plain
// values: the caller passes what wget_wch gave (a function key code, or a
// character) and the codes that the terminal's description gives the Ctrl+
// cursor keys, which ncurses numbers only at run time.
//
// Terminal emulators (tmux above all) send the xterm forms of the editing keys
// whatever TERM says, so the backend teaches ncurses those forms too
// (UsualKeySequences) wherever the description names others or none. An escape
// sequence that still matches nothing (F5 on a vt100, Shift+arrows) is read to
// its end and dropped (EscapeSequenceStep), so an unknown key never acts as Esc
// followed by typed letters. An Esc followed, within the Esc wait, by a key that
// starts no sequence is Alt (or Meta) with that key, which no screen binds: the
// backend drops both.
//
// LF is Ctrl+Enter, as the DOS keyboard gave it (CR is Enter), and so are the
// extended keyboard forms CSI 13;5u and CSI 27;5;13~. Ctrl+Z asks the backend to
// suspend the program (KeySuspend).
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
