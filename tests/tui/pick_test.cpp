// The pick window on the virtual screen: sizing, frame, rows, scrolling marks,
// type-to-select, alternate rows, what it restores, and the key bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"
#include "support/screen_finders.h"
#include "tui/console.h"
#include "tui/keys.h"
#include "tui/pick.h"

namespace {

std::vector<std::string> Rows;

std::string RowOf(std::uint16_t item) {
    const std::string &text = Rows[item - 1];
    if (!text.empty() && text[0] == '[') PickRowAlternate = true;
    return text;
}

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(" " + std::to_string(i) + ". Item");
    return rows;
}

struct PickRun {
    ScenarioResult Result;
    // What the pick ended with, as the child wrote it on row 25: "ok choice command".
    std::string Outcome() const { return TextAt(Result.Last(), 1, 25, 20); }
};

// Runs one pick in a child on a blue screen and writes its result on row 25.
PickRun RunPick(std::vector<std::string> rows, const std::vector<std::uint16_t> &keys,
                std::uint16_t choice, int x1 = 16, int y1 = 8, int x2 = 65, int y2 = 18) {
    Rows = std::move(rows);
    PickRun run;
    run.Result = RunScenario("", keys, [&] {
        InitPick();
        BindPickKey(CmdTab, 1, KeyTab, 0);
        BindPickKey(CmdBracket, 1, 0x1A5B, 0);
        PickSearchMode = 4;
        SetBackground(1);
        SetForeground(14);
        ClearRegion();
        std::uint16_t c = choice;
        bool ok = PickWindow(RowOf, static_cast<std::uint16_t>(Rows.size()), x1, y1, x2, y2, true,
                             PickColours, "", c);
        MoveCursor(1, 25);
        WriteText((ok ? "ok " : "no ") + std::to_string(c) + " " + std::to_string(PickCommand));
    });
    return run;
}

TEST(PickWindow, FiveItemsGetAShortFramedWindow) {
    PickRun run = RunPick(Numbered(5), Keys({KeyEsc}), 1);
    const ScreenSnapshot &s = ScreenAtKeyWait(run.Result, 0);
    EXPECT_EQ(s.Cells[7][15].Char, 213);
    EXPECT_EQ(s.Cells[7][64].Char, 184);
    EXPECT_EQ(s.Cells[13][15].Char, 212);
    EXPECT_EQ(s.Cells[13][64].Char, 190);
    EXPECT_EQ(s.Cells[7][40].Char, 205);
    EXPECT_EQ(s.Cells[10][15].Char, 179);
    EXPECT_EQ(AttrAt(s, 16, 8), 15);
    EXPECT_EQ(TextAt(s, 16, 15, 50), std::string(50, ' ')) << ScreenPicture(s);
    EXPECT_EQ(AttrAt(s, 16, 15), 0x1E); // below the window the screen is untouched
    EXPECT_EQ(TextAt(s, 17, 9, 48), " 1. Item" + std::string(40, ' '));
    EXPECT_EQ(AttrAt(s, 17, 9), 10); // highlighted
    EXPECT_EQ(AttrAt(s, 64, 10), 7); // ordinary row, padding included
    EXPECT_FALSE(s.CursorShown);
}

TEST(PickWindow, RowsAreCutToTheInnerWidth) {
    PickRun run = RunPick({std::string(60, 'x') + "END"}, Keys({KeyEsc}), 1);
    const ScreenSnapshot &s = ScreenAtKeyWait(run.Result, 0);
    EXPECT_EQ(TextAt(s, 17, 9, 48), std::string(48, 'x'));
    EXPECT_EQ(s.Cells[8][64].Char, 179);
}

TEST(PickWindow, ScrollMarksShowHiddenRows) {
    // 20 items in a window with room for 13.
    PickRun run =
        RunPick(Numbered(20), Keys({KeyEnd, KeyUp, KeyPgUp, KeyHome, KeyEsc}), 1, 16, 8, 65, 22);
    // The pick alone is run: key wait k is what its keys before k left.
    const auto at = [&](std::size_t k) -> const ScreenSnapshot & {
        return ScreenAtKeyWait(run.Result, k);
    };
    auto marks = [&](std::size_t k) { return TextAt(at(k), 51, 22, 13); };
    EXPECT_EQ(marks(0), std::string("  \x19 for more ").substr(0, 13));
    EXPECT_EQ(marks(1), " \x18  for more ");
    EXPECT_EQ(TextAt(at(1), 17, 21, 10), " 20. Item ");
    EXPECT_EQ(marks(3), " \x18\x19 for more ");
    EXPECT_EQ(AttrAt(at(0), 52, 22), 15);
    EXPECT_EQ(run.Outcome().substr(0, 8), "ok 1 8  ");
}

TEST(PickWindow, TypeToSelectSearchesFromTheHighlightAndWraps) {
    struct Case {
        std::uint16_t Choice;
        const char *Typed;
        const char *Outcome;
    };
    const Case cases[] = {
        {1, "3", "ok 4 9"}, // selects at once, ends with Enter
        {3, "a", "ok 3 9"}, // the highlighted row itself counts
        {4, "a", "ok 1 9"}, // wraps to the top
        {1, "B", "ok 2 9"}, // case is ignored
    };
    for (const Case &c : cases) {
        PickRun run = RunPick({"  apple", "\x01 banana", "a3", " 3 c"}, Keys({c.Typed}), c.Choice);
        EXPECT_EQ(run.Outcome().substr(0, 6), c.Outcome)
            << "typed " << c.Typed << " on " << c.Choice;
    }
}

TEST(PickWindow, UnmatchedAndBoundCharactersDoNotSelect) {
    // "z" matches nothing; "[" is bound and ends the pick with its command;
    // a tagged row starting with "[" is never found by typing.
    PickRun run = RunPick({" one", "[ two"}, Keys({"z", "t", "["}), 1);
    EXPECT_EQ(run.Outcome().substr(0, 7), "ok 1 17");
    EXPECT_EQ(KeyWaits(run.Result), 3u); // three key waits, then the end
}

TEST(PickWindow, AlternateRowsTakeTheAlternateColours) {
    PickRun run = RunPick({"[ tagged", " plain", "[ tagged too"}, Keys({KeyEsc}), 3);
    const ScreenSnapshot &s = ScreenAtKeyWait(run.Result, 0);
    EXPECT_EQ(AttrAt(s, 17, 9), 7);   // alternate
    EXPECT_EQ(AttrAt(s, 17, 10), 7);  // ordinary
    EXPECT_EQ(AttrAt(s, 17, 11), 15); // alternate highlighted
}

TEST(PickWindow, ChoicePastTheListStartsOnTheFirstRow) {
    PickRun run = RunPick(Numbered(5), Keys({KeyEnter}), 6);
    EXPECT_EQ(AttrAt(ScreenAtKeyWait(run.Result, 0), 17, 9), 10);
    EXPECT_EQ(run.Outcome().substr(0, 6), "ok 1 9");
}

TEST(PickWindow, EscKeepsTheHighlightedItemAsChoice) {
    PickRun run = RunPick(Numbered(5), Keys({KeyDown, KeyDown, KeyEsc}), 1);
    EXPECT_EQ(run.Outcome().substr(0, 6), "ok 3 8");
}

TEST(PickWindow, DownStopsAtTheLastRowAndTabEndsThePick) {
    PickRun run = RunPick(Numbered(2), Keys({KeyDown, KeyDown, KeyTab}), 1);
    EXPECT_EQ(run.Outcome().substr(0, 7), "ok 2 14");
}

TEST(PickWindow, RestoresCellsCursorColoursAndRegion) {
    Rows = Numbered(3);
    ScenarioResult r = RunScenario("", Keys({KeyEsc}), [] {
        InitPick();
        SetBackground(1);
        SetForeground(14);
        ClearRegion();
        MoveCursor(10, 20);
        WriteText("before");
        SetRegion(1, 1, 80, 25);
        MoveCursor(7, 23);
        SetForeground(12);
        std::uint16_t c = 1;
        PickWindow(RowOf, 3, 1, 18, 30, 24, true, PickColours, "", c);
        WriteText("after");
    });
    const ScreenSnapshot &s = r.Last();
    EXPECT_EQ(TextAt(s, 10, 20, 6), "before") << ScreenPicture(s);
    EXPECT_EQ(TextAt(s, 7, 23, 5), "after");
    EXPECT_EQ(AttrAt(s, 7, 23), 0x1C);
    EXPECT_EQ(AttrAt(s, 1, 18), 0x1E);
    EXPECT_EQ(s.CursorX, 12);
    EXPECT_TRUE(s.CursorShown);
}

TEST(PickWindow, RefusesAnEmptyListAndAWindowOffTheScreen) {
    struct Case {
        int Items, X1, Y1, X2, Y2;
    };
    const Case cases[] = {{0, 16, 8, 65, 18}, {3, 0, 8, 65, 18}, {3, 16, 8, 81, 18},
                          {3, 16, 8, 17, 18}, {3, 16, 8, 65, 9}, {3, 16, 20, 65, 26}};
    for (const Case &c : cases) {
        PickRun run = RunPick(Numbered(c.Items), {}, 1, c.X1, c.Y1, c.X2, c.Y2);
        EXPECT_EQ(run.Outcome().substr(0, 2), "no") << c.Items << " items " << c.X1 << "," << c.Y1;
        EXPECT_EQ(KeyWaits(run.Result), 0u); // no key was waited for
        EXPECT_EQ(TextAt(run.Result.Last(), 1, 8, 80), std::string(80, ' '));
    }
}

TEST(BindPickKey, RefusesBadCountsPrefixesAndAFullTable) {
    InitPick();
    EXPECT_FALSE(BindPickKey(20, 0, KeyTab, 0));
    EXPECT_FALSE(BindPickKey(20, 3, KeyTab, 0));
    EXPECT_TRUE(BindPickKey(20, 2, 0x250B, 0x2004)); // ^K^D
    EXPECT_FALSE(BindPickKey(21, 1, 0x250B, 0));     // ^K alone starts ^K^D
    EXPECT_TRUE(BindPickKey(22, 1, KeyTab, 0));
    EXPECT_FALSE(BindPickKey(23, 2, KeyTab, 0x1E61)); // starts with the bound Tab
    EXPECT_TRUE(BindPickKey(CmdEscape, 1, KeyEsc, 0));
    EXPECT_TRUE(BindPickKey(24, 1, KeyTab, 0)); // the same key again: new command
    EXPECT_TRUE(BindPickKey(25, 2, 0x250B, 0x2004));
    int added = 0;
    while (BindPickKey(30, 1, static_cast<std::uint16_t>(0x3000 + 'A' + added), 0))
        ++added;
    EXPECT_GT(added, 0);
    EXPECT_LT(added, 64);
    EXPECT_FALSE(BindPickKey(31, 1, 0x3100 | '~', 0));
}

TEST(BindPickKey, AReboundKeyEndsThePickWithItsNewCommand) {
    Rows = Numbered(3);
    ScenarioResult r = RunScenario("", Keys({KeyTab, 0x250B, 0x2004}), [] {
        InitPick();
        BindPickKey(CmdTab, 1, KeyTab, 0);
        BindPickKey(CmdDel, 1, KeyTab, 0);
        BindPickKey(CmdIns, 2, 0x250B, 0x2004);
        std::uint16_t c = 1;
        PickWindow(RowOf, 3, 16, 8, 65, 18, true, PickColours, "", c);
        std::string first = std::to_string(PickCommand);
        PickWindow(RowOf, 3, 16, 8, 65, 18, true, PickColours, "", c);
        MoveCursor(1, 25);
        WriteText(first + " " + std::to_string(PickCommand));
    });
    EXPECT_EQ(TextAt(r.Last(), 1, 25, 5), "16 15");
}

} // namespace
