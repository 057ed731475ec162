// WriteAt, DrawTitleFrame and AskYesNo on the virtual screen.
#include <gtest/gtest.h>

#include "kit/console.h"
#include "kit/keys.h"
#include "support/scenario.h"
#include "ui/screen_helpers.h"

namespace {

ScenarioResult OnTitleFrame(const std::vector<std::uint16_t> &keys, void (*then)()) {
    return RunScenario("", keys, [then] {
        DrawTitleFrame();
        then();
    });
}

TEST(DrawTitleFrame, BlueScreenGreyBandTitleAndWorkingColours) {
    ScenarioResult r = OnTitleFrame({}, [] { WriteAt(12, 4, "X"); });
    const ScreenSnapshot &s = r.Last();
    EXPECT_EQ(AttrAt(s, 1, 1), 0x1E);
    EXPECT_EQ(AttrAt(s, 9, 3), 0x1E);
    EXPECT_EQ(AttrAt(s, 10, 3), 0x72);
    EXPECT_EQ(AttrAt(s, 66, 5), 0x72);
    EXPECT_EQ(AttrAt(s, 71, 5), 0x1E);
    EXPECT_EQ(AttrAt(s, 10, 6), 0x1E);
    EXPECT_EQ(TextAt(s, 27, 4, 31), "Vantorix v1.40 File Base Editor");
    EXPECT_EQ(AttrAt(s, 27, 4), 0x72);
    EXPECT_EQ(TextAt(s, 67, 5, 4), "v1.3");
    EXPECT_EQ(AttrAt(s, 67, 5), 0x70);
    // Text written afterwards is yellow on blue, inside the band too.
    EXPECT_EQ(TextAt(s, 12, 4, 1), "X");
    EXPECT_EQ(AttrAt(s, 12, 4), 0x1E);
}

TEST(WriteAt, OffTheScreenWritesNothingAndLeavesTheCursor) {
    ScenarioResult r = OnTitleFrame({}, [] {
        WriteAt(5, 20, "");
        WriteAt(0, 10, "#");
        WriteAt(81, 10, "$");
        WriteAt(10, 0, "%");
        WriteAt(10, 26, "&");
    });
    const ScreenSnapshot &s = r.Last();
    EXPECT_EQ(s.CursorX, 5);
    EXPECT_EQ(s.CursorY, 20);
    for (const char *t : {"#", "$", "%", "&"}) EXPECT_FALSE(ScreenHas(s, t)) << t;
}

TEST(WriteAt, EmptyTextOnlyMovesTheCursorAndLongTextWraps) {
    ScenarioResult r = OnTitleFrame({}, [] {
        WriteAt(10, 10, std::string(74, '-'));
        WriteAt(40, 21, "");
    });
    const ScreenSnapshot &s = r.Last();
    EXPECT_EQ(TextAt(s, 10, 10, 71), std::string(71, '-'));
    EXPECT_EQ(TextAt(s, 1, 11, 4), "--- ");
    EXPECT_EQ(s.CursorX, 40);
    EXPECT_EQ(s.CursorY, 21);
    EXPECT_EQ(TextAt(s, 30, 21, 20), std::string(20, ' '));
}

ScenarioResult Ask(const std::vector<std::uint16_t> &keys) {
    return OnTitleFrame(keys, [] {
        bool yes = AskYesNo("Delete File Entries?", 30, 10);
        WriteAt(1, 24, yes ? "answer yes" : "answer no");
    });
}

TEST(AskYesNo, RefusesOtherKeysAndEchoesTheAnswer) {
    ScenarioResult r = Ask(Keys({KeyEnter, KeyEsc, "7", "q", KeyDel, "y"}));
    ASSERT_EQ(r.Screens.size(), 7u) << "each refused key is waited for again";
    const ScreenSnapshot &s = r.Last();
    EXPECT_EQ(TextAt(s, 30, 10, 22), "Delete File Entries? y");
    EXPECT_EQ(TextAt(s, 1, 24, 10), "answer yes");
    // The prompt alone while it waits; the refused keys are not shown.
    EXPECT_EQ(TextAt(r.Screens[5], 30, 10, 22), "Delete File Entries?  ");
    EXPECT_EQ(r.Screens[5].CursorX, 51);
}

TEST(AskYesNo, AcceptsBothCases) {
    struct Case {
        const char *Key, *Answer;
    };
    for (const Case &c : {Case{"Y", "answer yes"}, Case{"N", "answer no "}, Case{"n", "answer no "}}) {
        ScenarioResult r = Ask(Keys({c.Key}));
        EXPECT_EQ(TextAt(r.Last(), 1, 24, 10), c.Answer) << c.Key;
        EXPECT_EQ(TextAt(r.Last(), 51, 10, 1), c.Key);
    }
}

TEST(ByteCountText, FiguresFitTheirPlaceAndLongerOnesAreScaled) {
    struct Case {
        std::int64_t Bytes;
        int Places;
        const char *Text;
    };
    const std::int64_t lowest = -9223372036854775807 - 1;
    const Case cases[] = {
        {0, 10, "0 Bytes"},
        {-1, 10, "-1 Bytes"},
        {9999999999, 10, "9999999999 Bytes"},
        {10000000000, 10, "9.3 GiB"},
        {85740617728, 10, "79.8 GiB"},       // cut, not rounded
        {2000000000000, 10, "1.8 TiB"},
        {std::int64_t{3} << 40, 10, "3.0 TiB"},
        {(std::int64_t{1024} << 30) - 1, 10, "1023.9 GiB"},
        {(std::int64_t{1024} << 30) - 1, 9, "0.9 TiB"}, // one place short: the next unit
        {999999999, 9, "999999999 Bytes"},
        {1000000000, 9, "953.6 MiB"},
        {-10000000000, 10, "-9.3 GiB"},
        {9223372036854775807, 10, "7.9 EiB"},
        {lowest, 10, "-8.0 EiB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ByteCountText(c.Bytes, c.Places, " Bytes"), c.Text) << c.Bytes;
    EXPECT_EQ(ByteCountText(1234, 10), "1234");
}

// Rounded up, a required space never reads as less than it is; a place of
// seven (a list's size column) drops the tenth where it would not fit.
TEST(ByteCountText, RoundsUpWhenAskedAndFitsSevenPlaces) {
    struct Case {
        std::int64_t Bytes;
        int Places;
        Rounding Round;
        const char *Text;
    };
    const std::int64_t gib = std::int64_t{1} << 30;
    const Case cases[] = {
        {9999999999, 10, Rounding::Up, "9999999999 Bytes"},
        {10000000000, 10, Rounding::Up, "9.4 GiB"},      // 9.31 up
        {10 * gib, 10, Rounding::Up, "10.0 GiB"},        // exact: nothing to round
        {10 * gib + 1, 10, Rounding::Up, "10.1 GiB"},    // a byte more is a tenth more
        {1024 * gib - 1, 10, Rounding::Up, "1.0 TiB"},   // 1023.99 up is 1024.0: the next unit
        {1024 * gib - 1, 10, Rounding::Down, "1023.9 GiB"},
        {99999999999999, 14, Rounding::Down, "99999999999999 Bytes"},
        {123456789012345, 14, Rounding::Down, "112.2 TiB"}, // 112.28 cut
        {123456789012345, 14, Rounding::Up, "112.3 TiB"},
        {1073741824, 7, Rounding::Down, "1.0 GiB"},
        {2147483647, 7, Rounding::Down, "1.9 GiB"},
        {1000000000, 7, Rounding::Down, "953 MiB"},     // 953.6 MiB is too wide
        {12345678901, 7, Rounding::Down, "11 GiB"},     // 11.49: no room for the tenth
        {999 * gib, 7, Rounding::Down, "999 GiB"},
        {1023 * gib, 7, Rounding::Down, "0.9 TiB"},     // four digits take the next unit
        {-2147483647 - 1, 7, Rounding::Down, "-2 GiB"},
        {-1000000000, 7, Rounding::Down, "-1 GiB"},     // never "-0"
    };
    for (const Case &c : cases)
        EXPECT_EQ(ByteCountText(c.Bytes, c.Places, " Bytes", c.Round), c.Text)
            << c.Bytes << " in " << c.Places;
}

// Up to nine digits as they are, blanks in front to seven places; ten and
// more scaled into the seven.
TEST(SizeColumnText, SevenPlacesForEveryFigureOfTenDigitsOrMore) {
    const std::pair<const char *, const char *> cases[] = {
        {"0", "      0"},          {"-5", "     -5"},         {"1234567", "1234567"},
        {"12345678", "12345678"},  {"999999999", "999999999"}, {"1073741824", "1.0 GiB"},
        {"3000000000", "2.7 GiB"}, {"12345678901", " 11 GiB"}, {"-2147483648", " -2 GiB"},
        {"-1000000000", " -1 GiB"},
    };
    for (const auto &[decimal, text] : cases) EXPECT_EQ(SizeColumnText(decimal), text) << decimal;
}

} // namespace

namespace {

// Each note on the title-band screen as the messages stand, the bell, a key;
// then the screen it was shown over, cell for cell, with its cursor.
TEST(ShowNote, EveryNoteAsAMessageThenTheScreenAsItWas) {
    struct Case {
        const char *Name;
        const NoteLines *Note;
        int CursorX, CursorY; // behind the last line
    };
    const Case cases[] = {
        {"in use", &DataFileInUseNote, 72, 10},
        {"changed", &DataFileChangedNote, 41, 11},
        {"another editor", &AnotherOperationNote, 38, 11},
        {"a field changed too", &ChangedFieldNote, 41, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const NoteLines *note = c.Note;
        ScenarioResult r = RunScenario("", Keys({"a", "b", "c"}), [note] {
            // A screen of other colours, a region and a hidden cursor of its own.
            SetBackground(0);
            SetForeground(2);
            ClearRegion();
            WriteAt(1, 10, std::string(80, '\xB0'));
            SetForeground(14);
            WriteAt(12, 11, "typed text");
            SetRegion(5, 15, 60, 20);
            MoveCursor(3, 2);
            ShowCursor(false);
            WaitForKey();
            ShowNote(*note);
            WaitForKey();
        });
        ASSERT_EQ(r.Screens.size(), 4u);
        const ScreenSnapshot &before = r.Screens[0], &shown = r.Screens[1], &after = r.Screens[2];
        EXPECT_TRUE(ShowsNote(shown, *note));
        EXPECT_TRUE(HasTextAt(shown, 10, 10, "Message: " + std::string(note->First)));
        EXPECT_EQ(AttrAt(shown, 10, 10), 0x1E);
        EXPECT_EQ(AttrAt(shown, 10, 4), 0x72);
        EXPECT_EQ(RowText(shown, 12), std::string(80, ' '));
        EXPECT_EQ(AttrAt(shown, 40, 12), 0x1E);
        EXPECT_EQ(std::make_pair(shown.CursorX, shown.CursorY),
                  std::make_pair(c.CursorX, c.CursorY));
        EXPECT_TRUE(shown.CursorShown);
        EXPECT_EQ(shown.Beeps - before.Beeps, 1);
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                ASSERT_EQ(TextAt(after, column, row, 1), TextAt(before, column, row, 1)) << column << ", " << row;
                ASSERT_EQ(AttrAt(after, column, row), AttrAt(before, column, row)) << column << ", " << row;
            }
        EXPECT_EQ(std::make_pair(after.CursorX, after.CursorY), std::make_pair(7, 16));
        EXPECT_FALSE(after.CursorShown);
        EXPECT_EQ(after.Beeps, shown.Beeps);
    }
}

// The region and colours come back too: text written after the note goes
// where and as it went before.
TEST(ShowNote, TheRegionAndColoursComeBack) {
    ScenarioResult r = RunScenario("", Keys({"x"}), [] {
        DrawTitleFrame();
        SetForeground(3);
        SetRegion(5, 15, 60, 20);
        ShowNote(DataFileInUseNote);
        WriteText("after");
        WaitForKey();
    });
    ASSERT_EQ(r.Screens.size(), 2u);
    EXPECT_TRUE(HasTextAt(r.Screens[1], 5, 15, "after"));
    EXPECT_EQ(AttrAt(r.Screens[1], 5, 15), 0x13);
}

} // namespace
