// What the ncurses backend makes of each key that wget_wch gives.
#define NCURSES_NOMACROS
#include "tui/curses_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "tui/keys.h"

namespace {

struct KeyCase {
    const char *Name;
    bool FunctionKey;
    std::uint32_t Code;
    KeyOutcome Outcome;
    std::uint16_t Word; // when given
};

// Codes as a terminal description might number its Ctrl+ keys at run time.
const ExtendedKeyCodes Extended{560, 555, 540, 535, 550, 565, 0x1006};

TEST(CursesKeys, TranslatesEveryKeyTheProgramUses) {
    const KeyCase cases[] = {
        {"Up", true, KEY_UP, KeyGiven, KeyUp},
        {"Down", true, KEY_DOWN, KeyGiven, KeyDown},
        {"Left", true, KEY_LEFT, KeyGiven, KeyLeft},
        {"Right", true, KEY_RIGHT, KeyGiven, KeyRight},
        {"Home", true, KEY_HOME, KeyGiven, KeyHome},
        {"End", true, KEY_END, KeyGiven, KeyEnd},
        {"keypad Home", true, KEY_A1, KeyGiven, KeyHome},
        {"keypad End", true, KEY_C1, KeyGiven, KeyEnd},
        {"PgUp", true, KEY_PPAGE, KeyGiven, KeyPgUp},
        {"PgDn", true, KEY_NPAGE, KeyGiven, KeyPgDn},
        {"Ins", true, KEY_IC, KeyGiven, KeyIns},
        {"Del", true, KEY_DC, KeyGiven, KeyDel},
        {"F1", true, static_cast<std::uint32_t>(KEY_F(1)), KeyGiven, KeyF1},
        {"Shift+Tab", true, KEY_BTAB, KeyGiven, KeyShiftTab},
        {"KEY_BACKSPACE", true, KEY_BACKSPACE, KeyGiven, KeyBackspace},
        {"KEY_ENTER", true, KEY_ENTER, KeyGiven, KeyEnter},
        {"Ctrl+PgUp", true, 560, KeyGiven, KeyCtrlPgUp},
        {"Ctrl+PgDn", true, 555, KeyGiven, KeyCtrlPgDn},
        {"Ctrl+Home", true, 540, KeyGiven, KeyCtrlHome},
        {"Ctrl+End", true, 535, KeyGiven, KeyCtrlEnd},
        {"Ctrl+Left", true, 550, KeyGiven, KeyCtrlLeft},
        {"Ctrl+Right", true, 565, KeyGiven, KeyCtrlRight},
        {"Ctrl+Enter, extended forms", true, 0x1006, KeyGiven, KeyCtrlEnter},
        {"resize", true, KEY_RESIZE, KeyResized, 0},
        {"F2", true, static_cast<std::uint32_t>(KEY_F(2)), KeyGiven, KeyF2},
        {"F3", true, static_cast<std::uint32_t>(KEY_F(3)), KeyIgnored, 0},
        {"unknown extended", true, 600, KeyIgnored, 0},
        {"DEL byte", false, 127, KeyGiven, KeyBackspace},
        {"Ctrl+H", false, 8, KeyGiven, KeyBackspace},
        {"CR", false, 13, KeyGiven, KeyEnter},
        {"LF: Ctrl+Enter", false, 10, KeyGiven, KeyCtrlEnter},
        {"Ctrl+Z", false, 26, KeySuspend, 0},
        {"Esc", false, 27, KeyGiven, KeyEsc},
        {"Tab", false, 9, KeyGiven, KeyTab},
        {"Ctrl+C", false, 3, KeyGiven, KeyCtrlBreak},
        {"Ctrl+K", false, 11, KeyGiven, 0x250B},
        {"Ctrl+Space", false, 0, KeyIgnored, 0},
        {"3", false, '3', KeyGiven, 0x0433},
        {"[", false, '[', KeyGiven, 0x1A5B},
        {".", false, '.', KeyGiven, 0x342E},
        {"A", false, 'A', KeyGiven, 0x1E41},
        {"e acute", false, 0x00E9, KeyGiven, 0x0082},
        {"double line", false, 0x2550, KeyGiven, 0x00CD},
        {"euro sign", false, 0x20AC, KeyRefused, 0},
        {"C1 control", false, 0x0085, KeyRefused, 0},
        {"emoji", false, 0x1F600, KeyRefused, 0},
    };
    for (const KeyCase &c : cases) {
        std::uint16_t word = 0xFFFF;
        EXPECT_EQ(TranslateCursesKey(c.FunctionKey, c.Code, Extended, word), c.Outcome) << c.Name;
        if (c.Outcome == KeyGiven) {
            EXPECT_EQ(word, c.Word) << c.Name;
        }
    }
}

TEST(CursesKeys, ATerminalWithoutCtrlKeysMatchesNoCodeToThem) {
    const ExtendedKeyCodes none{};
    std::uint16_t word = 0;
    EXPECT_EQ(TranslateCursesKey(true, 0, none, word), KeyIgnored);
    EXPECT_EQ(TranslateCursesKey(true, 555, none, word), KeyIgnored);
}

// Each text is what follows an Esc that ncurses matched to no key.
TEST(CursesKeys, UnknownEscapeSequencesAreReadToTheirEnd) {
    struct SequenceCase {
        const char *Bytes;
        int Taken; // bytes that belong to the sequence; -1 for an Esc of its own
    };
    const SequenceCase cases[] = {
        {"[15~", 4},   // F5
        {"[1;2A", 5},  // Shift+Up
        {"[200~x", 5}, // the start of a bracketed paste
        {"OQ", 2},     // F2 of a vt100 description without it
        {"[[B", 3},    // F2 of the Linux console
        {"[?1;2c", 6}, // a device attribute answer
        {"[5 ~", 4},   // an intermediate byte (0x20..0x2F) before the final one
        {"x", -1},     // Alt+x: Esc, then a key of its own
        {"\r", -1},    // Esc, then Enter
        {"O\r", -1},   // Esc, O, Enter
        {"[1\t", -1},  // broken off by Tab
        {"[12345678901234567", -1},
    };
    for (const SequenceCase &c : cases) {
        const std::string bytes = c.Bytes;
        std::string sofar;
        int taken = -1;
        for (char b : bytes) {
            const SequenceStep step = EscapeSequenceStep(sofar, static_cast<unsigned char>(b));
            if (step == NotASequence) break;
            sofar += b;
            if (step == SequenceEnds) {
                taken = static_cast<int>(sofar.size());
                break;
            }
        }
        EXPECT_EQ(taken, c.Taken) << c.Bytes;
    }
}

} // namespace
