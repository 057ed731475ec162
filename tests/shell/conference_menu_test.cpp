// Start-up and the conference menu, run whole on the scripted terminal.
#include <gtest/gtest.h>

#include "shell/startup.h"
#include "support/scenario.h"
#include "support/temp_dir.h"
#include "tui/keys.h"

namespace {

ScenarioResult RunProgram(const std::string &dir, const std::vector<std::uint16_t> &keys) {
    return RunScenario(dir, keys, [] { StartProgram(); });
}

int HighlightedRow(const ScreenSnapshot &s) {
    for (int row = 9; row <= 13; ++row)
        if (AttrAt(s, 17, row) == 10) return row - 8;
    return 0;
}

TEST(ConferenceMenu, ShowsTheFiveConferencesInAShortWindow) {
    TempDir dir;
    ScenarioResult r = RunProgram(dir.Path, Keys({KeyEsc}));
    const ScreenSnapshot &s = r.Screens.at(0);
    EXPECT_EQ(TextAt(s, 33, 7, 17), "Choose Conference");
    EXPECT_EQ(TextAt(s, 27, 4, 31), "Vantorix v1.40 File Base Editor");
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(TextAt(s, 17, 8 + n, 48), " " + std::to_string(n) + ". Conference Area " +
                                                std::to_string(n) + "." + std::string(26, ' '));
    EXPECT_EQ(s.Cells[13][15].Char, 212); // bottom frame on row 14
    EXPECT_EQ(TextAt(s, 16, 15, 50), std::string(50, ' '));
    EXPECT_EQ(HighlightedRow(s), 1);
}

TEST(ConferenceMenu, EscTabAndInsShowTheExitScreenAndEndWithCodeOne) {
    for (std::uint16_t key : {KeyEsc, KeyTab, KeyIns}) {
        TempDir dir;
        ScenarioResult r = RunProgram(dir.Path, {key});
        EXPECT_EQ(r.ExitCode, 1) << std::hex << key;
        const ScreenSnapshot &s = r.Last();
        EXPECT_EQ(s.Kind, SnapshotProgramEnd);
        EXPECT_EQ(TextAt(s, 24, 10, 31), "Vantorix v1.40 File Editor v1.3");
        EXPECT_EQ(TextAt(s, 34, 12, 11), "Written by:");
        EXPECT_NE(TextAt(s, 31, 13, 10), std::string(10, ' '));
        EXPECT_NE(TextAt(s, 29, 15, 10), std::string(10, ' '));
        EXPECT_FALSE(ScreenHas(s, "Choose Conference"));
        EXPECT_EQ(AttrAt(s, 1, 1), 0x1E);
    }
}

TEST(ConferenceMenu, DelBracketAndPeriodRedrawTheMenu) {
    TempDir dir;
    ScenarioResult r = RunProgram(dir.Path, Keys({KeyDown, KeyDel, "[", ".", KeyEsc}));
    ASSERT_EQ(r.Screens.size(), 6u);
    for (int k = 2; k <= 4; ++k) {
        EXPECT_TRUE(ScreenHas(r.Screens[k], "Choose Conference")) << k;
        EXPECT_EQ(HighlightedRow(r.Screens[k]), 2) << k;
    }
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(ConferenceMenu, TypingADigitChoosesThatConferenceAndTheMenuKeepsIt) {
    TempDir dir;
    // No area directory files here: the area list says so and waits for a key.
    ScenarioResult r = RunProgram(dir.Path, Keys({"3", "x", "9", "q", KeyEsc}));
    ASSERT_GE(r.Screens.size(), 3u);
    const ScreenSnapshot &menu = r.Screens.at(r.Screens.size() - 2);
    EXPECT_TRUE(ScreenHas(menu, "Choose Conference"));
    EXPECT_EQ(HighlightedRow(menu), 3);
    EXPECT_EQ(r.ExitCode, 1);
}

} // namespace
