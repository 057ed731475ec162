// WriteAt, DrawTitleFrame and AskYesNo on the virtual screen.
#include <gtest/gtest.h>

#include "support/scenario.h"
#include "support/screen_finders.h"
#include "tui/console.h"
#include "tui/keys.h"
#include "tui/screen_helpers.h"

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
    for (const char *t : {"#", "$", "%", "&"})
        EXPECT_FALSE(ScreenHas(s, t)) << t;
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
    ASSERT_EQ(KeyWaits(r), 6u) << "each refused key is waited for again";
    const ScreenSnapshot &s = r.Last();
    EXPECT_EQ(TextAt(s, 30, 10, 22), "Delete File Entries? y");
    EXPECT_EQ(TextAt(s, 1, 24, 10), "answer yes");
    // The prompt alone while it waits; the refused keys are not shown.
    const ScreenSnapshot &waiting = ScreenAtKeyWait(r, 5);
    EXPECT_EQ(TextAt(waiting, 30, 10, 22), "Delete File Entries?  ");
    EXPECT_EQ(waiting.CursorX, 51);
}

TEST(AskYesNo, AcceptsBothCases) {
    struct Case {
        const char *Key, *Answer;
    };
    for (const Case &c :
         {Case{"Y", "answer yes"}, Case{"N", "answer no "}, Case{"n", "answer no "}}) {
        ScenarioResult r = Ask(Keys({c.Key}));
        EXPECT_EQ(TextAt(r.Last(), 1, 24, 10), c.Answer) << c.Key;
        EXPECT_EQ(TextAt(r.Last(), 51, 10, 1), c.Key);
    }
}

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
        // The key before the note, the note's one key, the key after it.
        ASSERT_EQ(KeyWaits(r), 3u);
        const ScreenSnapshot &before = ScreenAtKeyWait(r, 0), &shown = ScreenAtKeyWait(r, 1),
                             &after = ScreenAtKeyWait(r, 2);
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
                ASSERT_EQ(TextAt(after, column, row, 1), TextAt(before, column, row, 1))
                    << column << ", " << row;
                ASSERT_EQ(AttrAt(after, column, row), AttrAt(before, column, row))
                    << column << ", " << row;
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
    // The note's one key, then the wait after it.
    ASSERT_EQ(KeyWaits(r), 2u);
    const ScreenSnapshot &after = NextKeyWait(r, FirstScreen(r, {10, 10, "Message: "}));
    EXPECT_TRUE(HasTextAt(after, 5, 15, "after"));
    EXPECT_EQ(AttrAt(after, 5, 15), 0x13);
}

} // namespace
