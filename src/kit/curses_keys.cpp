/*
 * Translates one input of wget_wch into a keyboard word. Function key codes are looked up in a
 * fixed table, then among the codes found for this terminal; characters pass through the control
 * keys, then ASCII, then CP437. word is set only when the outcome is KeyGiven. The define must
 * precede curses.h, which would otherwise make macros of its function names.
 */
#define NCURSES_NOMACROS
#include "kit/curses_keys.h"

#include <curses.h>

#include "kit/cp437.h"
#include "kit/keys.h"

namespace {

bool TranslateFunctionKey(int code, const ExtendedKeyCodes &extended, std::uint16_t &word) {
    struct Binding {
        int Code;
        std::uint16_t Word;
    };
    // Keypad keys (A1 .. C3) and Find/Select stand for Home/End/PgUp/PgDn on
    // terminals that send them for the editing block.
    static const Binding fixed[] = {
        {KEY_UP, KeyUp},
        {KEY_DOWN, KeyDown},
        {KEY_LEFT, KeyLeft},
        {KEY_RIGHT, KeyRight},
        {KEY_HOME, KeyHome},
        {KEY_END, KeyEnd},
        {KEY_PPAGE, KeyPgUp},
        {KEY_NPAGE, KeyPgDn},
        {KEY_IC, KeyIns},
        {KEY_DC, KeyDel},
        {KEY_F(1), KeyF1},
        {KEY_BTAB, KeyShiftTab},
        {KEY_BACKSPACE, KeyBackspace},
        {KEY_ENTER, KeyEnter},
        {KEY_A1, KeyHome},
        {KEY_A3, KeyPgUp},
        {KEY_C1, KeyEnd},
        {KEY_C3, KeyPgDn},
        {KEY_FIND, KeyHome},
        {KEY_SELECT, KeyEnd},
    };
    for (const Binding &b : fixed)
        if (b.Code == code) {
            word = b.Word;
            return true;
        }
    // Built anew on each call, since these codes come from the caller; the fixed table has been
    // searched first and wins if a code is in both.
    const Binding found[] = {
        {extended.CtrlPgUp, KeyCtrlPgUp}, {extended.CtrlPgDn, KeyCtrlPgDn},
        {extended.CtrlHome, KeyCtrlHome}, {extended.CtrlEnd, KeyCtrlEnd},
        {extended.CtrlLeft, KeyCtrlLeft}, {extended.CtrlRight, KeyCtrlRight},
    };
    // A code of 0 marks a key the terminal lacks, so it must not match.
    for (const Binding &b : found)
        if (b.Code > 0 && b.Code == code) {
            word = b.Word;
            return true;
        }
    return false;
}

} // namespace

KeyOutcome TranslateCursesKey(bool functionKey, std::uint32_t code,
                              const ExtendedKeyCodes &extended, std::uint16_t &word) {
    if (functionKey) {
        if (code == static_cast<std::uint32_t>(KEY_RESIZE)) return KeyResized;
        return TranslateFunctionKey(static_cast<int>(code), extended, word) ? KeyGiven : KeyIgnored;
    }
    switch (code) {
    case 0:
        return KeyIgnored; // Ctrl+Space: as a word it would read as an extended key
    // In raw mode Ctrl+C arrives as this character and raises no SIGINT.
    case 3:
        word = KeyCtrlBreak;
        return KeyGiven;
    // Terminals differ in which of the two Backspace sends, so Ctrl+H reads as Backspace too.
    case 8:
    case 127:
        word = KeyBackspace;
        return KeyGiven;
    case 9:
        word = KeyTab;
        return KeyGiven;
    case 10:
    case 13:
        word = KeyEnter;
        return KeyGiven;
    case 27:
        word = KeyEsc;
        return KeyGiven;
    default:
        break;
    }
    // Printable ASCII has the same codes in CP437 ('A' is 65 in both), so it needs no lookup;
    // control characters not caught above, such as Ctrl+A, also go this way.
    if (code < 128) {
        word = CharKeyWord(static_cast<std::uint8_t>(code));
        return KeyGiven;
    }
    std::uint8_t c = 0;
    // For example, U+00E9 is 130 in CP437, and the word is built from that byte; a character
    // without a CP437 form leaves word untouched.
    if (!UnicodeToCp437(static_cast<char32_t>(code), c)) return KeyRefused;
    word = CharKeyWord(c);
    return KeyGiven;
}
