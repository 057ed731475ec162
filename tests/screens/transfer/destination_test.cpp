// The destination choice, reached from a file list with one tagged row on
// boards written for each case.
#include <gtest/gtest.h>

#include "board/area_dir.h"
#include "screens/transfer/destination.h"
#include "shell/startup.h"
#include "transfer_board.h"
#include "tui/console.h"
#include "tui/keys.h"
#include "tui/pick.h"

namespace {

// Conference 1, area 1 "Source" with one entry; its row tagged, then Ins.
ScenarioResult ChooseFromFileList(const TestBoard &board, const std::vector<std::uint16_t> &keys) {
    // The area's data path C:\DATA\SRC and the host file DATA/SRC.dir name the same data file, so
    // the two have to change together or the list opens without its entry.
    board.WriteAreas(1, {MakeArea("Source", "C:\\FILES\\", "C:\\DATA\\SRC")});
    board.WriteEntries("DATA/SRC.dir", {PlainEntry("A.ZIP")});
    // The case's own keys are appended after Ins, so the first of them is read by the conference
    // pick. They also have to carry the program to its end, hence the run of Esc that closes each
    // case's list.
    std::vector<std::uint16_t> all = Keys({"1", KeyEnter, KeyTab, KeyIns});
    all.insert(all.end(), keys.begin(), keys.end());
    return RunScenario(board.Dir.Path, all, [] { StartProgram(); });
}

// Column, row and text, in that order; FirstScreen takes it to find the screen where the choice
// begins.
const Shown ConferencePick{27, 7, "Pick Destination Conference"};

// The highlighted row of a pick whose rows start at row 9, column 17; 0 if none.
int HighlightedRow(const ScreenSnapshot &s) {
    // Attribute 10 in the first text column marks the highlight, and the topmost match wins.
    // Twelve areas fill rows 9 to 20, so the range covers the longest pick used here.
    for (int row = 9; row <= 21; ++row)
        if (AttrAt(s, 17, row) == 10) return row;
    return 0;
}

// Finds the frame by character 212 in column 16 (index 15, as cells count from 0), just left of
// the row text; 0 if there is none. Its row tells how many rows the pick has: five conferences on
// rows 9 to 13 give 14.
int BottomFrameRow(const ScreenSnapshot &s) {
    for (int row = 9; row <= 25; ++row)
        if (s.Cells[row - 1][15].Char == 212) return row;
    return 0;
}

TEST(DestinationChoice, TheConferencePickKeepsItsRowWhenShownAgain) {
    TestBoard board;
    ScenarioResult r =
        ChooseFromFileList(board, Keys({KeyDown, KeyTab, KeyEsc, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &first = FirstScreen(r, ConferencePick);
    EXPECT_TRUE(HasTextAt(first, 27, 7, "Pick Destination Conference"));
    // 22 characters of text and 26 blanks make the full row width of 48.
    EXPECT_TRUE(HasTextAt(first, 17, 9, " 1. Conference Area 1." + std::string(26, ' ')));
    EXPECT_TRUE(HasTextAt(first, 17, 13, " 5. Conference Area 5."));
    EXPECT_EQ(BottomFrameRow(first), 14);
    EXPECT_EQ(HighlightedRow(first), 9);
    // Down, then Tab: a command the choice does not take shows the pick again.
    const ScreenSnapshot &again = NextKeyWait(r, first, 2);
    EXPECT_TRUE(HasTextAt(again, 27, 7, "Pick Destination Conference"));
    EXPECT_EQ(HighlightedRow(again), 10);
    // Esc goes back to the file list, built anew.
    EXPECT_TRUE(ScreenHas(NextKeyWait(r, again), "Total Files:    1"));
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(DestinationChoice, EscOnTheConferencePickClearsTheScreen) {
    // The pick is called directly, without the file list, so InitPick has to run first. The
    // closing WaitForKey adds one more key wait, whose screen shows what the pick left behind; the
    // blank ends it.
    ScenarioResult r = RunScenario("", Keys({KeyEsc, " "}), [] {
        InitPick();
        PickDestinationConference(false);
        WaitForKey();
    });
    const ScreenSnapshot &s = NextKeyWait(r, FirstScreen(r, ConferencePick));
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(RowText(s, row), std::string(80, ' ')) << row;
        EXPECT_EQ(AttrAt(s, 40, row), 0x1E) << row;
    }
    EXPECT_EQ(s.CursorX, 1);
    EXPECT_EQ(s.CursorY, 1);
}

TEST(DestinationChoice, TheAreaPickListsTheConferencesAreasAndStartsOnRowOneAgain) {
    TestBoard board;
    board.WriteAreas(2, NumberedAreas(12));
    // "2" alone takes the conference, without Enter, so Down and Tab already reach the area pick.
    ScenarioResult r =
        ChooseFromFileList(board, Keys({"2", KeyDown, KeyTab, KeyEsc, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &s = FirstScreen(r, {30, 7, "Pick Destination Area"});
    EXPECT_TRUE(HasTextAt(s, 30, 7, "Pick Destination Area"));
    EXPECT_TRUE(HasTextAt(s, 17, 9, "    1. Area 1" + std::string(35, ' ')));
    EXPECT_TRUE(HasTextAt(s, 17, 15, "    7. Area 7" + std::string(35, ' ')));
    EXPECT_TRUE(HasTextAt(s, 17, 20, "   12. Area 12" + std::string(34, ' ')));
    EXPECT_EQ(BottomFrameRow(s), 21);
    EXPECT_EQ(HighlightedRow(s), 9);
    EXPECT_EQ(HighlightedRow(NextKeyWait(r, s)), 10);
    // Down, then Tab: a command the choice does not take shows the pick again.
    const ScreenSnapshot &again = NextKeyWait(r, s, 2);
    EXPECT_TRUE(HasTextAt(again, 30, 7, "Pick Destination Area"));
    // Down had moved the highlight to row 10; unlike the conference pick, this one forgets it when
    // shown again.
    EXPECT_EQ(HighlightedRow(again), 9);
    // Esc on the area pick ends the whole choice: the file list comes back.
    EXPECT_TRUE(ScreenHas(NextKeyWait(r, again), "Total Files:    1"));
}

TEST(DestinationChoice, AConferenceWithoutAreasIsSaidAndTheChoiceEnds) {
    // A missing area file and one written with no areas have to give the same message.
    for (bool fileWritten : {false, true}) {
        TestBoard board;
        if (fileWritten) board.WriteAreas(3, {});
        ScenarioResult r = ChooseFromFileList(board, Keys({"3", " ", KeyEsc, KeyEsc, KeyEsc}));
        const ScreenSnapshot &s = NextKeyWait(r, FirstScreen(r, ConferencePick));
        EXPECT_TRUE(HasTextAt(s, 27, 20, "Conference has no file areas")) << fileWritten;
        EXPECT_TRUE(HasTextAt(s, 27, 7, "Pick Destination Conference")) << fileWritten;
        EXPECT_EQ(s.CursorX, 40);
        EXPECT_EQ(s.CursorY, 21);
        EXPECT_TRUE(ScreenHas(NextKeyWait(r, s), "Total Files:    1")) << fileWritten;
        EXPECT_EQ(r.ExitCode, 1) << fileWritten;
    }
}

// A row is the number right-aligned in 5 places, ". ", the name padded to 39 and two blanks: 5 + 2
// + 39 + 2 = 48. A longer name is not cut, so the 41-letter one gives a row of 50.
TEST(DestinationChoice, AreaRowTexts) {
    struct Case {
        std::uint16_t Area;
        std::string Name, Row;
    } cases[] = {
        {7, "Games", "    7. Games" + std::string(34, ' ') + "  "},
        {12, "Utilities", "   12. Utilities" + std::string(30, ' ') + "  "},
        {50, std::string(39, 'N'), "   50. " + std::string(39, 'N') + "  "},
        {3, std::string(41, 'L'), "    3. " + std::string(41, 'L') + "  "},
    };
    for (const Case &c : cases) {
        // The row text is built from the global DestAreas, so filling the slot is enough and no
        // board is needed. The size check after the loop relies on slot 12 still being set.
        DestAreas[c.Area] = MakeArea(c.Name, "C:\\", "C:\\X");
        EXPECT_EQ(DestAreaRowText(c.Area), c.Row) << c.Area;
    }
    EXPECT_EQ(DestAreaRowText(12).size(), 48u);
}

} // namespace
