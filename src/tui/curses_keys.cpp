/*
 * Translates what curses reads into the program's keyboard words, using tables and no state of its
 * own. TranslateCursesKey is the entry: function keys are looked up first in a fixed table and
 * then among the codes found for this terminal, while characters go through a switch and, above
 * ASCII, through the CP437 conversion. The sequence tables and EscapeSequenceStep serve the caller
 * that reads the terminal. The define keeps curses.h from adding function-like macros whose names
 * could clash with other code.
 */
#define NCURSES_NOMACROS
#include "tui/curses_keys.h"

#include <curses.h>

#include "base/cp437.h"
#include "tui/keys.h"

namespace {

// When no binding matches, word is left untouched and the key counts as ignored.
bool TranslateFunctionKey(int code, const ExtendedKeyCodes &extended, std::uint16_t &word) {
    struct Binding {
        int Code;
        std::uint16_t Word;
    };
    // Keypad keys (A1 .. C3) and Find/Select stand for Home/End/PgUp/PgDn on
    // terminals that send them for the editing block.
    static const Binding fixed[] = {
        {KEY_UP, KeyUp},         {KEY_DOWN, KeyDown},
        {KEY_LEFT, KeyLeft},     {KEY_RIGHT, KeyRight},
        {KEY_HOME, KeyHome},     {KEY_END, KeyEnd},
        {KEY_PPAGE, KeyPgUp},    {KEY_NPAGE, KeyPgDn},
        {KEY_IC, KeyIns},        {KEY_DC, KeyDel},
        {KEY_F(1), KeyF1},       {KEY_F(2), KeyF2},
        {KEY_BTAB, KeyShiftTab}, {KEY_BACKSPACE, KeyBackspace},
        {KEY_ENTER, KeyEnter},   {KEY_A1, KeyHome},
        {KEY_A3, KeyPgUp},       {KEY_C1, KeyEnd},
        {KEY_C3, KeyPgDn},       {KEY_FIND, KeyHome},
        {KEY_SELECT, KeyEnd},
    };
    for (const Binding &b : fixed)
        if (b.Code == code) {
            word = b.Word;
            return true;
        }
    // Not static like the table above, because these codes differ from terminal to terminal and
    // come with the call.
    const Binding found[] = {
        {extended.CtrlPgUp, KeyCtrlPgUp},   {extended.CtrlPgDn, KeyCtrlPgDn},
        {extended.CtrlHome, KeyCtrlHome},   {extended.CtrlEnd, KeyCtrlEnd},
        {extended.CtrlLeft, KeyCtrlLeft},   {extended.CtrlRight, KeyCtrlRight},
        {extended.CtrlEnter, KeyCtrlEnter},
    };
    for (const Binding &b : found)
        if (b.Code > 0 && b.Code == code) {
            word = b.Word;
            return true;
        }
    return false;
}

} // namespace

const KeySequence *UsualKeySequences(int &count) {
    // Static storage keeps the returned pointer good after the call.
    static const KeySequence sequences[] = {
        {"\033[A", KEY_UP},    {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},
        {"\033OB", KEY_DOWN},  {"\033[C", KEY_RIGHT},  {"\033OC", KEY_RIGHT},
        {"\033[D", KEY_LEFT},  {"\033OD", KEY_LEFT},   {"\033[1~", KEY_HOME},
        {"\033[7~", KEY_HOME}, {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},
        {"\033[4~", KEY_END},  {"\033[8~", KEY_END},   {"\033[F", KEY_END},
        {"\033OF", KEY_END},   {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
        {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},    {"\033[Z", KEY_BTAB},
        {"\033OP", KEY_F(1)},  {"\033[11~", KEY_F(1)}, {"\033[[A", KEY_F(1)},
        {"\033OQ", KEY_F(2)},  {"\033[12~", KEY_F(2)}, {"\033[[B", KEY_F(2)},
        {"\033OM", KEY_ENTER},
    };
    count = static_cast<int>(sizeof sequences / sizeof sequences[0]);
    return sequences;
}

const char *const CtrlKeySequences[6] = {"\033[5;5~", "\033[6;5~", "\033[1;5H",
                                         "\033[1;5F", "\033[1;5D", "\033[1;5C"};

const char *const CtrlEnterSequences[2] = {"\033[13;5u", "\033[27;5;13~"};

// For Ctrl+Home, Esc then "[1;5H", the "[" goes on, "1", ";" and "5" go on as parameters, and "H"
// ends the sequence. The caller adds next to sofar itself between calls.
SequenceStep EscapeSequenceStep(const std::string &sofar, std::uint32_t next) {
    // Long enough for any key; a run longer than this is no key at all.
    constexpr std::size_t LongestSequence = 16;
    const bool final = next >= 0x40 && next <= 0x7E;
    if (sofar.empty()) return next == '[' || next == 'O' ? SequenceGoesOn : NotASequence;
    if (sofar.size() >= LongestSequence) return NotASequence;
    if (sofar == "O") return final ? SequenceEnds : NotASequence;
    // "[" lies in the range of final bytes, so without this test a second one would end the
    // sequence and leave the console's letter behind as a typed key.
    if (sofar == "[" && next == '[') return SequenceGoesOn;
    if (sofar == "[[") return final ? SequenceEnds : NotASequence;
    if (sofar[0] != '[') return NotASequence;
    if (next >= 0x20 && next <= 0x3F) return SequenceGoesOn; // parameters and intermediates
    return final ? SequenceEnds : NotASequence;
}

KeyOutcome TranslateCursesKey(bool functionKey, std::uint32_t code,
                              const ExtendedKeyCodes &extended, std::uint16_t &word) {
    if (functionKey) {
        // A change of size arrives as a function key, so it is picked out before the table, which
        // would have it ignored.
        if (code == static_cast<std::uint32_t>(KEY_RESIZE)) return KeyResized;
        return TranslateFunctionKey(static_cast<int>(code), extended, word) ? KeyGiven : KeyIgnored;
    }
    switch (code) {
    case 0:
        return KeyIgnored; // Ctrl+Space: as a word it would read as an extended key
    case 3:
        word = KeyCtrlBreak;
        return KeyGiven;
    // Terminals differ in which of the two codes their Backspace key sends.
    case 8:
    case 127:
        word = KeyBackspace;
        return KeyGiven;
    case 9:
        word = KeyTab;
        return KeyGiven;
    case 10:
        word = KeyCtrlEnter;
        return KeyGiven;
    case 13:
        word = KeyEnter;
        return KeyGiven;
    case 26:
        return KeySuspend;
    case 27:
        word = KeyEsc;
        return KeyGiven;
    default:
        break;
    }
    // Control codes not named above pass as characters too, which is how ^K (11) and ^Q (17) reach
    // the form.
    if (code < 128) {
        word = CharKeyWord(static_cast<std::uint8_t>(code));
        return KeyGiven;
    }
    std::uint8_t c = 0;
    // From 128 up the code is Unicode and has to be looked up: é is U+00E9 but byte 0x82 in CP437.
    if (!UnicodeToCp437(static_cast<char32_t>(code), c)) return KeyRefused;
    word = CharKeyWord(c);
    return KeyGiven;
}
