// Start-up and the conference menu, run whole on the scripted terminal.
#include <gtest/gtest.h>

#include "shell/startup.h"
#include "support/scenario.h"
#include "support/screen_finders.h"
#include "support/temp_dir.h"
#include "tui/keys.h"

namespace {

ScenarioResult RunProgram(const std::string &dir, const std::vector<std::uint16_t> &keys) {
    return RunScenario(dir, keys, [] { StartProgram(); });
}

int HighlightedRow(const ScreenSnapshot &s) {
    // The five items stand on rows 9 to 13, so a highlight on row 11 gives 3. Attribute 10 in
    // column 17 marks it; 0 means no item has it.
    for (int row = 9; row <= 13; ++row)
        if (AttrAt(s, 17, row) == 10) return row - 8;
    return 0;
}

TEST(ConferenceMenu, ShowsTheFiveConferencesInAShortWindow) {
    TempDir dir;
    ScenarioResult r = RunProgram(dir.Path, Keys({KeyEsc}));
    const ScreenSnapshot &s = FirstScreen(r, {33, 7, "Choose Conference"});
    EXPECT_EQ(TextAt(s, 33, 7, 17), "Choose Conference");
    EXPECT_EQ(TextAt(s, 27, 4, 31), "Vantorix v1.40 File Base Editor");
    // Item n is on row 8 + n. Its text takes 22 cells and the 26 blanks fill it to 48, so stray
    // characters behind the text fail too.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(TextAt(s, 17, 8 + n, 48), " " + std::to_string(n) + ". Conference Area " +
                                                std::to_string(n) + "." + std::string(26, ' '));
    // Cells counts from 0 and takes the row first: [13][15] is column 16 of row 14.
    EXPECT_EQ(s.Cells[13][15].Char, 212); // bottom frame on row 14
    // The row under the frame must be blank, which shows that the window ends there.
    EXPECT_EQ(TextAt(s, 16, 15, 50), std::string(50, ' '));
    EXPECT_EQ(HighlightedRow(s), 1);
}

TEST(ConferenceMenu, EscTabAndInsShowTheExitScreenAndEndWithCodeOne) {
    // A new directory for every key, so no run meets files left by the one before.
    for (std::uint16_t key : {KeyEsc, KeyTab, KeyIns}) {
        TempDir dir;
        ScenarioResult r = RunProgram(dir.Path, {key});
        EXPECT_EQ(r.ExitCode, 1) << std::hex << key;
        const ScreenSnapshot &s = r.Last();
        EXPECT_EQ(s.Kind, SnapshotProgramEnd);
        EXPECT_EQ(TextAt(s, 24, 10, 31), "Vantorix v1.40 File Editor v1.3");
        EXPECT_EQ(TextAt(s, 34, 12, 11), "Written by:");
        // These two lines need only be something other than blank; their text is not fixed here.
        EXPECT_NE(TextAt(s, 31, 13, 10), std::string(10, ' '));
        EXPECT_NE(TextAt(s, 29, 15, 10), std::string(10, ' '));
        EXPECT_FALSE(ScreenHas(s, "Choose Conference"));
        EXPECT_EQ(AttrAt(s, 1, 1), 0x1E);
    }
}

TEST(ConferenceMenu, DelBracketAndPeriodRedrawTheMenu) {
    TempDir dir;
    ScenarioResult r = RunProgram(dir.Path, Keys({KeyDown, KeyDel, "[", ".", KeyEsc}));
    // One wait for each key: no other screen comes between.
    ASSERT_EQ(KeyWaits(r), 5u);
    const ScreenSnapshot &menu = FirstScreen(r, {33, 7, "Choose Conference"});
    // Down put the highlight on 2 beforehand. A menu begun afresh would show 1, so 2 proves that
    // the redraw keeps the choice.
    for (std::size_t k = 2; k <= 4; ++k) {
        EXPECT_TRUE(ScreenHas(NextKeyWait(r, menu, k), "Choose Conference")) << k;
        EXPECT_EQ(HighlightedRow(NextKeyWait(r, menu, k)), 2) << k;
    }
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(ConferenceMenu, TypingADigitChoosesThatConferenceAndTheMenuKeepsIt) {
    TempDir dir;
    // No area directory files here: the area list says so and waits for a key.
    ScenarioResult r = RunProgram(dir.Path, Keys({"3", "x", "9", "q", KeyEsc}));
    // The menu as Esc met it.
    const ScreenSnapshot &menu = LastScreen(r, "Choose Conference");
    EXPECT_TRUE(ScreenHas(menu, "Choose Conference"));
    // Still 3, although "9" and "q" were typed after the choice.
    EXPECT_EQ(HighlightedRow(menu), 3);
    EXPECT_EQ(r.ExitCode, 1);
}

} // namespace
