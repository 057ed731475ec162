// The area list, run from the conference menu on boards written for each case.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/startup.h"
#include "support/scenario.h"
#include "support/screen_finders.h"
#include "support/test_board.h"
#include "tui/keys.h"
#include "tui/screen_helpers.h"

namespace {

ScenarioResult RunProgram(const TestBoard &board, const std::vector<std::uint16_t> &keys) {
    return RunScenario(board.Dir.Path, keys, [] { StartProgram(); });
}

// The area list as its first k keys leave it.
const ScreenSnapshot &AreaList(const ScenarioResult &r, std::size_t k = 0,
                               std::source_location at = std::source_location::current()) {
    // k counts keys pressed in the list itself, not the digit that opened it from the menu. This
    // relies on each key leading to one further key wait. The caller's location is passed on to
    // the finders.
    const ScreenSnapshot &first = FirstScreen(r, "Area Description", at);
    return k == 0 ? first : NextKeyWait(r, first, k, at);
}

// The row of the area list (9 = first) that is highlighted, 0 if none.
int HighlightedRow(const ScreenSnapshot &s) {
    // Rows 9 to 21 are the thirteen places of the window and column 17 is the first cell of each.
    // Either attribute counts as the highlight; a tagged row the highlight has left shows 7
    // instead.
    for (int row = 9; row <= 21; ++row)
        if (AttrAt(s, 17, row) == 10 || AttrAt(s, 17, row) == 15) return row;
    return 0;
}

// The bottom frame row of the pick window.
int BottomFrameRow(const ScreenSnapshot &s) {
    // Char 212 is the lower left corner in CP437. Cells counts from 0, so index 15 is screen
    // column 16, just left of the rows' text. With n areas, up to thirteen, the corner stands in
    // row 9 + n.
    for (int row = 9; row <= 25; ++row)
        if (s.Cells[row - 1][15].Char == 212) return row;
    return 0;
}

TEST(AreaList, ShowsHeadingHelpLineAndRowsAndEscGoesBackToTheMenu) {
    TestBoard board;
    board.WriteAreas(1, NumberedAreas(5));
    // The digit opens conference 1, the first Esc leaves the list and the second leaves the menu,
    // which ends the program with exit code 1.
    ScenarioResult r = RunProgram(board, Keys({"1", KeyEsc, KeyEsc}));
    const ScreenSnapshot &s = AreaList(r);
    EXPECT_EQ(TextAt(s, 33, 7, 16), "Area Description");
    EXPECT_EQ(TextAt(s, 2, 25, 77),
              " [TAB] = Tag  [INS] = Move Offline Files  [ENTER] = Edit  [[] [.] = Add Files");
    // A row is 48 cells wide: two for the tag mark, five for the number and its period and blank,
    // and 41 for the name. Here "Area 1" takes six of those, leaving 35 blanks.
    EXPECT_EQ(TextAt(s, 17, 9, 48), "    1. Area 1" + std::string(35, ' '));
    EXPECT_EQ(TextAt(s, 17, 13, 13), "    5. Area 5");
    EXPECT_EQ(BottomFrameRow(s), 14);
    // Esc goes back to the conference menu, with conference 1 still highlighted.
    const ScreenSnapshot &menu = NextKeyWait(r, s);
    EXPECT_TRUE(ScreenHas(menu, "Choose Conference"));
    EXPECT_EQ(AttrAt(menu, 17, 9), 10);
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(AreaList, WindowFollowsTheNumberOfAreas) {
    struct Case {
        int Areas, Bottom;
        bool Marks;
    };
    // One area puts the frame in row 10 and thirteen put it in row 22. A fourteenth no longer
    // fits, so the frame stays in row 22 and the mark for more rows appears in it.
    for (const Case &c : {Case{1, 10, false}, Case{13, 22, false}, Case{14, 22, true}}) {
        TestBoard board;
        board.WriteAreas(2, NumberedAreas(c.Areas));
        ScenarioResult r = RunProgram(board, Keys({"2", KeyEsc, KeyEsc}));
        const ScreenSnapshot &s = AreaList(r);
        EXPECT_EQ(BottomFrameRow(s), c.Bottom) << c.Areas << " areas\n" << ScreenPicture(s);
        // Comparing the result with Marks also checks that the mark is absent when all the areas
        // fit.
        EXPECT_EQ(TextAt(s, 51, 22, 13) == "  \x19 for more ", c.Marks) << c.Areas << " areas";
    }
}

TEST(AreaList, OnlyTheFirstFiftyAreasAreListed) {
    TestBoard board;
    board.WriteAreas(1, NumberedAreas(55));
    ScenarioResult r = RunProgram(board, Keys({"1", KeyEnd, KeyEsc, KeyEsc}));
    // End goes to the last listed area, so the screen after one key shows where the list stops.
    const ScreenSnapshot &s = AreaList(r, 1);
    EXPECT_EQ(TextAt(s, 17, 21, 14), "   50. Area 50");
    // Only the up arrow stands in the mark: the place of the down arrow is blank, since areas 51
    // to 55 are not offered below.
    EXPECT_EQ(TextAt(s, 51, 22, 13), " \x18  for more ");
}

TEST(AreaList, TabTagsAndMovesTheHighlightOn) {
    TestBoard board;
    board.WriteAreas(1, NumberedAreas(5));
    // Down goes to area 2, Tab tags it and moves on to area 3, Up comes back, and the second Tab
    // takes the tag away and moves on again. The screens after two and four keys show both states.
    ScenarioResult r =
        RunProgram(board, Keys({"1", KeyDown, KeyTab, KeyUp, KeyTab, KeyEsc, KeyEsc}));
    const ScreenSnapshot &tagged = AreaList(r, 2);
    // The brackets take the place of blanks at both ends, so the row keeps its 48 cells and the
    // name does not shift.
    EXPECT_EQ(TextAt(tagged, 17, 10, 48), "[   2. Area 2" + std::string(33, ' ') + " ]");
    EXPECT_EQ(HighlightedRow(tagged), 11);
    EXPECT_EQ(AttrAt(tagged, 17, 10), 7);
    const ScreenSnapshot &untagged = AreaList(r, 4);
    EXPECT_EQ(TextAt(untagged, 17, 10, 48), "    2. Area 2" + std::string(35, ' '));
    EXPECT_EQ(HighlightedRow(untagged), 11);
}

TEST(AreaList, TabOnTheLastAreaHighlightsTheFirst) {
    TestBoard board;
    board.WriteAreas(1, NumberedAreas(3));
    ScenarioResult r = RunProgram(board, Keys({"1", KeyEnd, KeyTab, KeyEsc, KeyEsc}));
    // End and Tab are the two keys: area 3 in row 11 carries the tag, and the highlight has
    // wrapped round to row 9.
    const ScreenSnapshot &s = AreaList(r, 2);
    EXPECT_EQ(TextAt(s, 17, 11, 2), "[ ");
    EXPECT_EQ(HighlightedRow(s), 9);
}

TEST(AreaList, TypingADigitOpensTheFirstMatchingAreaFromTheHighlight) {
    TestBoard board;
    std::vector<AreaRecord> areas = NumberedAreas(29);
    board.WriteAreas(1, areas);
    // Each data file exists but has no entries, so opening an area gives the note with the area's
    // name in it, which tells the test which one was opened.
    for (int i = 1; i <= 29; ++i)
        board.WriteEntries("DATA/A" + std::to_string(i) + ".dir", {});
    // From area 1, "2" finds area 2; from area 3 it finds area 20.
    ScenarioResult r =
        RunProgram(board, Keys({"1", "2", " ", KeyDown, KeyDown, "2", " ", KeyEsc, KeyEsc}));
    const ScreenSnapshot &first = FirstScreen(r, "No Files in Area [");
    EXPECT_TRUE(ScreenHas(first, "No Files in Area [Area 2]")) << ScreenPicture(first);
    // The number must begin with the digit: area 12 holds a 2 but is passed over, and area 20 is
    // the next that fits.
    const ScreenSnapshot &second = NextScreen(r, first, "No Files in Area [");
    EXPECT_TRUE(ScreenHas(second, "No Files in Area [Area 20]")) << ScreenPicture(second);
}

TEST(AreaList, NamesOfThirtyNineAndFortyCharacters) {
    TestBoard board;
    board.WriteAreas(1, {MakeArea(std::string(39, 'N'), "C:\\", "C:\\X"),
                         MakeArea(std::string(40, 'F'), "C:\\", "C:\\X")});
    ScenarioResult r = RunProgram(board, Keys({"1", KeyTab, KeyTab, KeyEsc, KeyEsc}));
    const ScreenSnapshot &s = AreaList(r, 2);
    // Seven cells before the name, 39 of name and two for the closing mark fill the 48 exactly.
    EXPECT_EQ(TextAt(s, 17, 9, 48), "[   1. " + std::string(39, 'N') + " ]");
    // One character more leaves room for the blank only; the bracket would fall in column 65,
    // where the frame stands.
    EXPECT_EQ(TextAt(s, 17, 10, 48), "[   2. " + std::string(40, 'F') + " ");
    EXPECT_EQ(s.Cells[9][64].Char, 179); // the closing mark is cut by the frame
}

TEST(AreaList, MissingOrEmptyDirectoryFileIsAConferenceWithoutAreas) {
    for (bool empty : {false, true}) {
        TestBoard board;
        // Without this call the conference has no directory file; with it the file exists and
        // holds no records. Both must look the same to the operator.
        if (empty) board.WriteAreas(4, {});
        ScenarioResult r = RunProgram(board, Keys({"4", "x", KeyEsc}));
        // The menu, the note's one key, the menu again: nothing else waits.
        ASSERT_EQ(KeyWaits(r), 3u) << (empty ? "empty" : "missing");
        const ScreenSnapshot &s = NextKeyWait(r, FirstScreen(r, "Choose Conference"));
        EXPECT_EQ(TextAt(s, 27, 20, 28), "Conference has no file areas");
        EXPECT_EQ(s.CursorX, 40);
        EXPECT_EQ(s.CursorY, 21);
        EXPECT_TRUE(ScreenHas(s, "Choose Conference")); // written over the menu
        const ScreenSnapshot &menu = NextKeyWait(r, s);
        EXPECT_TRUE(ScreenHas(menu, "Choose Conference"));
        EXPECT_FALSE(ScreenHas(menu, "Conference has no file areas"));
        EXPECT_EQ(r.ExitCode, 1);
    }
}

TEST(AreaList, ATrailingPartialRecordIsIgnored) {
    TestBoard board;
    board.WriteAreas(1, NumberedAreas(2));
    // The old bytes are read before the file is written again. The 100 added bytes are less than
    // one AreaRecord, so they cannot make a third area; if they were counted, the frame would
    // stand in row 12 instead of 11.
    WriteHostFile(board.Path("areadir.1"), board.ReadBytes("areadir.1") + std::string(100, 'z'));
    ScenarioResult r = RunProgram(board, Keys({"1", KeyEsc, KeyEsc}));
    EXPECT_EQ(BottomFrameRow(AreaList(r)), 11);
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(AreaList, LengthBytesPastTheirFieldAreCut) {
    TestBoard board;
    AreaRecord area = MakeArea(std::string(80, 'L'), "C:\\", "C:\\X");
    // Set after MakeArea has filled all 80 characters, so the length byte claims 120 more than the
    // field holds. The row then shows the 41 characters it has room for.
    area.Name.Length = 200;
    board.WriteAreas(1, {area});
    ScenarioResult r = RunProgram(board, Keys({"1", KeyEsc, KeyEsc}));
    EXPECT_EQ(TextAt(AreaList(r), 17, 9, 48), "    1. " + std::string(41, 'L'));
}

TEST(AreaList, BracketAndPeriodWorkOnTheHighlightedArea) {
    TestBoard board;
    std::vector<AreaRecord> areas;
    for (int k = 1; k <= 3; ++k) {
        std::string n = std::to_string(k);
        // The area's DOS path and the host directory written below must name the same place, or
        // "." would have no file to offer.
        areas.push_back(MakeArea("Area " + n, "C:\\A" + n + "\\", "C:\\DATA\\A" + n));
        board.WriteEntries("DATA/A" + n + ".dir", {});
        board.WriteFile("A" + n + "/FILE" + n + ".ZIP", 10);
    }
    board.WriteAreas(1, areas);
    // "[" on area 2 adds an entry by hand; "." on area 3 offers its files
    // (".", "..", FILE3.ZIP) and adds the tagged one.
    ScenarioResult r =
        RunProgram(board, Keys({"1", KeyDown, "[", "By hand", KeyPgDn, KeyEsc, KeyDown, ".",
                                KeyDown, KeyDown, KeyTab, KeyIns, KeyPgDn, KeyEsc, KeyEsc}));
    const ScreenSnapshot *offline = FindScreen(r, "Add Offline Files");
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(TextAt(*offline, 24, 11, 12), "  FILE3.ZIP ");
    EXPECT_FALSE(ScreenHas(*offline, "FILE1.ZIP"));
    // Area 1 stays empty, which shows that neither key fell back to the first area.
    EXPECT_TRUE(board.ReadEntries("DATA/A1.dir").empty());
    std::vector<FileRecord> two = board.ReadEntries("DATA/A2.dir");
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].Description.Text(), "By hand");
    std::vector<FileRecord> three = board.ReadEntries("DATA/A3.dir");
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0].DosName.Text(), "FILE3.ZIP");
    EXPECT_EQ(three[0].FilePath.Text(), "C:\\A3\\");
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(AreaList, TagsAreClearedEachTimeTheListOpens) {
    TestBoard board;
    board.WriteAreas(1, NumberedAreas(3));
    // Two Tabs tag areas 1 and 2. Esc goes to the menu, where conference 1 is still highlighted,
    // so Enter opens the same list again.
    ScenarioResult r =
        RunProgram(board, Keys({"1", KeyTab, KeyTab, KeyEsc, KeyEnter, KeyIns, KeyEsc, KeyEsc}));
    const ScreenSnapshot &tagged = AreaList(r, 2);
    EXPECT_EQ(TextAt(tagged, 17, 10, 2), "[ ");
    // The search passes through the menu first; looking for the list straight after the tagged
    // screen could find one from before it was closed.
    const ScreenSnapshot &again =
        NextScreen(r, NextScreen(r, tagged, "Choose Conference"), "Area Description");
    ASSERT_TRUE(ScreenHas(again, "Area Description")) << ScreenPicture(again);
    for (int row = 9; row <= 11; ++row)
        EXPECT_EQ(TextAt(again, 17, row, 2), "  ") << row;
    // With no tag left, Ins shows the list again instead of a destination.
    const ScreenSnapshot &afterIns = NextKeyWait(r, again);
    EXPECT_TRUE(ScreenHas(afterIns, "Area Description")) << ScreenPicture(afterIns);
}

TEST(AreaList, InsWithoutTagsAndDelRedisplayTheList) {
    TestBoard board;
    board.WriteAreas(1, NumberedAreas(3));
    // Down comes first so that the highlight is off the first row: a list that started afresh
    // after Ins or Del would show it in row 9, not row 10.
    ScenarioResult r = RunProgram(board, Keys({"1", KeyDown, KeyIns, KeyDel, KeyEsc, KeyEsc}));
    // After Down, Ins and Del.
    for (std::size_t k = 1; k <= 3; ++k) {
        EXPECT_TRUE(ScreenHas(AreaList(r, k), "Area Description")) << k;
        EXPECT_EQ(HighlightedRow(AreaList(r, k)), 10) << k;
    }
}

// A list's swap file name holding a directory, which the list could neither
// replace nor use: Enter (the file list, filer.vxa) and "." (Add Offline
// Files, newfiler.vxa) open no screen; the note names the directory, rings
// the bell and asks for it to be removed, and the area list is back as it
// was. Nothing ends the program, and the directory stays.
TEST(AreaList, AListWhoseSwapFileNameHoldsADirectoryIsNotOpened) {
    const struct {
        KeyItem Key;
        const char *Name;
    } cases[] = {{KeyEnter, "filer.vxa"}, {".", "newfiler.vxa"}};
    for (const auto &c : cases) {
        const std::string name = c.Name;
        SCOPED_TRACE(name);
        TestBoard board;
        board.WriteAreas(1, NumberedAreas(2));
        board.WriteEntries("DATA/A1.dir", {PlainEntry("A.ZIP")});
        std::filesystem::create_directory(board.Path(name));
        // The start-up screen names it first.
        ScenarioResult r = RunProgram(board, Keys({" ", "1", c.Key, " ", KeyEsc, KeyEsc}));
        const ScreenSnapshot &note = FirstScreen(r, Shown(10, 10, "Message: "));
        const std::string first = name + " is a directory, not the editor's own;";
        EXPECT_TRUE(ShowsNote(note, {first, "please remove it; the list opens once it is gone"}));
        // The bell, once: at the note.
        EXPECT_EQ(note.Beeps, 1);
        // The list as it stood just before the note is the measure for the one that follows, so a
        // changed highlight or leftover note text would fail the comparison.
        const ScreenSnapshot &list = ScreenBefore(r, note, "Area Description");
        const ScreenSnapshot &again = NextKeyWait(r, note);
        EXPECT_TRUE(SameScreen(again, list));
        EXPECT_TRUE(ScreenHas(NextKeyWait(r, again), "Choose Conference"));
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_TRUE(std::filesystem::is_directory(board.Path(name)));
    }
}

} // namespace
