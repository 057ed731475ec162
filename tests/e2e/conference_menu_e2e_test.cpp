// The built program in a real terminal under tmux: the conference menu as the
// terminal shows it, its keys as the terminal sends them, the exit screen left
// in the shell, small and large terminals, and every way the program refuses
// to start or is made to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "support/temp_dir.h"

namespace {

struct MenuSession {
    TempDir Dir;
    TmuxSession Tmux;
    PaneScreen Screen;

    // Starts vfedit on a board of no areas and waits for its menu.
    bool Open(const std::vector<std::string> &environment = {}) {
        return WriteBareBoardTo(Dir.Path) && Tmux.Start(Dir.Path, {VfeditBinary()}, environment) &&
               Tmux.WaitForScreen(MenuShows, Screen);
    }
};

TEST(ConferenceMenuE2E, ShowsTheMenuInAUnicodeFrameWithItsColours) {
    MenuSession m;
    ASSERT_TRUE(m.Open()) << m.Tmux.Problem << m.Screen.Picture();
    const PaneScreen &s = m.Screen;
    EXPECT_EQ(s.TextAt(27, 4, 31), "Vantorix v1.40 File Base Editor") << s.Picture();
    EXPECT_EQ(s.At(27, 4).Foreground, PaneGreen);
    EXPECT_EQ(s.At(27, 4).Background, PaneLightGrey);
    EXPECT_EQ(s.TextAt(67, 5, 4), "v1.3");
    EXPECT_EQ(s.At(67, 5).Background, PaneLightGrey);
    EXPECT_EQ(s.At(67, 5).Foreground, PaneBlack);
    EXPECT_EQ(s.TextAt(33, 7, 17), "Choose Conference");
    EXPECT_EQ(s.At(33, 7).Foreground, PaneYellow);
    EXPECT_EQ(s.At(33, 7).Background, PaneBlue);

    std::string bar;
    for (int k = 0; k < 48; ++k)
        bar += "═";
    EXPECT_EQ(s.TextAt(16, 8, 50), "╒" + bar + "╕");
    EXPECT_EQ(s.TextAt(16, 14, 50), "╘" + bar + "╛");
    EXPECT_EQ(s.RowText(15), "");
    EXPECT_EQ(s.At(16, 8).Foreground, PaneWhite);
    EXPECT_EQ(s.At(16, 8).Background, PaneBlack);
    for (int n = 1; n <= 5; ++n) {
        const std::string digit = std::to_string(n);
        EXPECT_EQ(s.TextAt(16, 8 + n, 50),
                  "│ " + digit + ". Conference Area " + digit + "." + std::string(26, ' ') + "│")
            << n;
        EXPECT_EQ(s.At(18, 8 + n).Foreground, n == 1 ? PaneLightGreen : PaneLightGrey) << n;
        EXPECT_EQ(s.At(18, 8 + n).Background, PaneBlack) << n;
        EXPECT_FALSE(s.At(16, 8 + n).LineDrawing);
    }
    int column = 0, row = 0;
    bool visible = true;
    ASSERT_TRUE(m.Tmux.Cursor(column, row, visible)) << m.Tmux.Problem;
    EXPECT_FALSE(visible);
}

TEST(ConferenceMenuE2E, WithoutUnicodeTheFrameIsLineDrawing) {
    MenuSession m;
    ASSERT_TRUE(m.Open({"LANG=C", "LC_ALL=C"})) << m.Tmux.Problem << m.Screen.Picture();
    const PaneScreen &s = m.Screen;
    EXPECT_EQ(s.TextAt(16, 8, 50), "l" + std::string(48, 'q') + "k") << s.Picture();
    EXPECT_EQ(s.TextAt(16, 14, 50), "m" + std::string(48, 'q') + "j");
    EXPECT_EQ(s.At(16, 9).Text, "x");
    EXPECT_EQ(s.At(65, 13).Text, "x");
    for (int column : {16, 40, 65})
        EXPECT_TRUE(s.At(column, 8).LineDrawing) << column;
    EXPECT_TRUE(s.At(16, 11).LineDrawing);
    EXPECT_EQ(s.TextAt(17, 11, 22), " 3. Conference Area 3.");
    EXPECT_FALSE(s.At(20, 11).LineDrawing);
    EXPECT_EQ(s.At(18, 9).Foreground, PaneLightGreen);
}

TEST(ConferenceMenuE2E, WithoutColourTheHighlightStandsOutInBold) {
    MenuSession m;
    ASSERT_TRUE(m.Open({"TERM=vt100"})) << m.Tmux.Problem << m.Screen.Picture();
    const PaneScreen &s = m.Screen;
    for (int n = 1; n <= 5; ++n) {
        const PaneCell &digit = s.At(18, 8 + n);
        EXPECT_EQ(digit.Bold, n == 1) << n << "\n" << s.Picture();
        EXPECT_FALSE(digit.Reverse) << n;
        EXPECT_EQ(digit.Foreground, -1) << n;
    }
    EXPECT_TRUE(s.At(27, 4).Reverse); // green on light grey: the title band
    EXPECT_FALSE(s.At(27, 4).Bold);
    EXPECT_TRUE(s.At(33, 7).Reverse); // yellow on blue
    EXPECT_TRUE(s.At(33, 7).Bold);
    EXPECT_TRUE(s.At(16, 8).Bold); // the white frame
    EXPECT_FALSE(s.At(16, 8).Reverse);
}

TEST(ConferenceMenuE2E, TypingThreeComesBackWithRowThreeHighlighted) {
    MenuSession m;
    ASSERT_TRUE(m.Open()) << m.Tmux.Problem << m.Screen.Picture();
    ASSERT_TRUE(m.Tmux.SendKeys({"3"}));
    // No area directory files here: the area list says so over the menu.
    ASSERT_TRUE(m.Tmux.WaitForText("Conference has no file areas", m.Screen)) << m.Screen.Picture();
    ASSERT_TRUE(m.Tmux.SendKeys({"Space"}));
    ASSERT_TRUE(m.Tmux.WaitForScreen(
        [](const PaneScreen &s) { return MenuShows(s) && !s.Has("no file areas"); }, m.Screen))
        << m.Screen.Picture();
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(m.Screen.At(18, 8 + n).Foreground, n == 3 ? PaneLightGreen : PaneLightGrey)
            << n << "\n"
            << m.Screen.Picture();
}

TEST(ConferenceMenuE2E, ChoosingAConferenceOfTheSampleBoardOpensItsAreaList) {
    TempDir dir;
    std::string problem;
    ASSERT_TRUE(WriteSampleBoardTo(dir / "board", problem)) << problem;
    int status = -1;
    TmuxSession tmux;
    PaneScreen s;
    ASSERT_TRUE(tmux.Start(dir / "board", {VfeditBinary()})) << tmux.Problem;
    ASSERT_TRUE(tmux.WaitForScreen(MenuShows, s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"Enter"}));
    ASSERT_TRUE(tmux.WaitForText("Area Description", s)) << s.Picture();
    EXPECT_EQ(s.TextAt(16, 9, 26), "│    1. General Utilities ") << s.Picture();
    EXPECT_EQ(s.At(21, 9).Foreground, PaneLightGreen);
    EXPECT_TRUE(s.Has("[TAB] = Tag"));
    ASSERT_TRUE(tmux.SendKeys({"Escape"}));
    ASSERT_TRUE(tmux.WaitForScreen([](const PaneScreen &p) { return MenuHighlights(p, 1); }, s))
        << s.Picture();
    EXPECT_FALSE(s.Has("Area Description"));
    ASSERT_TRUE(tmux.SendKeys({"Escape"}));
    ASSERT_TRUE(tmux.WaitForEnd(status, s)) << s.Picture();
    EXPECT_EQ(status, 1);
}

TEST(ConferenceMenuE2E, CursorKeysMoveTheHighlightAsTheTerminalSendsThem) {
    struct Step {
        const char *Key;
        int Highlighted;
    };
    // Each step moves the highlight, so that every key is seen to arrive.
    const Step steps[] = {
        {"Down", 2},    {"End", 5},     {"Home", 1},    {"PageDown", 5}, {"Up", 4},
        {"PageUp", 1},  {"C-NPage", 5}, {"C-PPage", 1}, {"C-End", 5},    {"C-Home", 1},
        {"C-Right", 5}, {"Left", 4},    {"C-Left", 1},  {"Right", 2},
    };
    MenuSession m;
    ASSERT_TRUE(m.Open()) << m.Tmux.Problem << m.Screen.Picture();
    for (const Step &step : steps) {
        ASSERT_TRUE(m.Tmux.SendKeys({step.Key})) << m.Tmux.Problem;
        const int expected = step.Highlighted;
        EXPECT_TRUE(m.Tmux.WaitForScreen(
            [expected](const PaneScreen &s) { return MenuHighlights(s, expected); }, m.Screen))
            << step.Key << " highlights " << HighlightedConference(m.Screen) << "\n"
            << m.Screen.Picture();
    }
}

TEST(ConferenceMenuE2E, DelBracketAndPeriodKeepTheMenu) {
    MenuSession m;
    ASSERT_TRUE(m.Open()) << m.Tmux.Problem << m.Screen.Picture();
    ASSERT_TRUE(m.Tmux.SendKeys({"Down"}));
    ASSERT_TRUE(
        m.Tmux.WaitForScreen([](const PaneScreen &s) { return MenuHighlights(s, 2); }, m.Screen));
    for (const char *key : {"DC", "[", "."})
        ASSERT_TRUE(m.Tmux.SendKeys({key})) << key;
    // Down is read after them: had one of them ended the menu or moved the
    // highlight, row 3 would not be the one highlighted now.
    ASSERT_TRUE(m.Tmux.SendKeys({"Down"}));
    EXPECT_TRUE(
        m.Tmux.WaitForScreen([](const PaneScreen &s) { return MenuHighlights(s, 3); }, m.Screen))
        << m.Screen.Picture();
    EXPECT_FALSE(m.Screen.Has(ExitStatusMark));
}

TEST(ConferenceMenuE2E, EscTabAndInsLeaveTheExitScreenInTheShell) {
    for (const char *key : {"Escape", "Tab", "IC"}) {
        MenuSession m;
        ASSERT_TRUE(m.Open()) << m.Tmux.Problem << m.Screen.Picture();
        ASSERT_TRUE(m.Tmux.SendKeys({key}));
        int status = -1;
        ASSERT_TRUE(m.Tmux.WaitForEnd(status, m.Screen)) << key << "\n" << m.Screen.Picture();
        EXPECT_EQ(status, 1) << key;
        EXPECT_TRUE(m.Screen.Has("Vantorix v1.40 File Editor v1.3")) << key << "\n"
                                                                     << m.Screen.Picture();
        EXPECT_TRUE(m.Screen.Has("Written by:")) << key;
        EXPECT_FALSE(m.Screen.Has("Choose Conference")) << key;
    }
}

TEST(ConferenceMenuE2E, WaitsOnASmallTerminalAndCentresOnALargeOne) {
    TempDir dir;
    TmuxSession tmux;
    PaneScreen s;
    ASSERT_TRUE(WriteBareBoardTo(dir.Path));
    ASSERT_TRUE(tmux.Start(dir.Path, {VfeditBinary()}, {}, 60, 20)) << tmux.Problem;
    // One line, whole, on a terminal of 60 columns, and the mend below it
    // broken at words.
    ASSERT_TRUE(tmux.WaitForText("Terminal too small: 60 x 20, vfedit needs 80 x 25", s))
        << s.Picture();
    const std::vector<std::string> shown = {
        "Terminal too small: 60 x 20, vfedit needs 80 x 25",
        "",
        "Make the window larger and the screen comes back. To open",
        "terminals of 80 x 25: in an xterm, resize -s 25 80 before",
        "vfedit (or xterm -geometry 80x25); elsewhere the terminal's",
        "own setting of its size.",
    };
    for (int row = 1; row <= 20; ++row)
        EXPECT_EQ(s.RowText(row), row <= 6 ? shown[row - 1] : "") << row;
    // Keys that would end the menu or choose a conference are passed over; the
    // euro sign, last, has no CP437 form and beeps, so its bell says that
    // every key before it was read while the terminal was small. (The first
    // euro sign may come within the Esc wait and make Alt+euro, which is
    // dropped whole; the second beeps then.)
    for (const char *key : {"Tab", "3", "Escape"})
        ASSERT_TRUE(tmux.SendKeys({key}));
    ASSERT_TRUE(tmux.SendText("€€"));
    ASSERT_TRUE(tmux.WaitForScreen([&tmux](const PaneScreen &) { return tmux.BellRang(); }, s))
        << "no bell\n"
        << s.Picture();

    ASSERT_TRUE(tmux.Resize(75, 22));
    ASSERT_TRUE(tmux.WaitForText("Terminal too small: 75 x 22,", s)) << s.Picture();
    // The size xterm and ssh clients open with.
    ASSERT_TRUE(tmux.Resize(80, 24));
    ASSERT_TRUE(tmux.WaitForText("Terminal too small: 80 x 24, vfedit needs 80 x 25", s))
        << s.Picture();
    EXPECT_EQ(s.RowText(3),
              "Make the window larger and the screen comes back. To open terminals of 80 x 25:");
    EXPECT_EQ(s.RowText(4),
              "in an xterm, resize -s 25 80 before vfedit (or xterm -geometry 80x25);");
    EXPECT_EQ(s.RowText(5), "elsewhere the terminal's own setting of its size.");
    ASSERT_TRUE(tmux.Resize(80, 25));
    ASSERT_TRUE(tmux.WaitForScreen(MenuShows, s)) << s.Picture();
    EXPECT_EQ(HighlightedConference(s), 1);
    EXPECT_FALSE(s.Has("Terminal too small"));
    EXPECT_EQ(s.TextAt(27, 4, 31), "Vantorix v1.40 File Base Editor") << s.Picture();

    ASSERT_TRUE(tmux.Resize(100, 31));
    ASSERT_TRUE(tmux.WaitForScreen(
        [](const PaneScreen &p) {
            return p.TextAt(37, 7, 31) == "Vantorix v1.40 File Base Editor";
        },
        s))
        << s.Picture();
    EXPECT_EQ(s.At(26, 11).Text, "╒");
    EXPECT_EQ(s.TextAt(43, 10, 17), "Choose Conference");
    EXPECT_EQ(s.At(37, 7).Background, PaneLightGrey);
    EXPECT_EQ(s.TextAt(77, 8, 4), "v1.3");
    EXPECT_EQ(s.TextAt(1, 7, 36), std::string(36, ' '));
    EXPECT_EQ(s.RowText(3), "");
    EXPECT_FALSE(s.Has(ExitStatusMark));

    ASSERT_TRUE(tmux.SendKeys({"Escape"}));
    int status = -1;
    ASSERT_TRUE(tmux.WaitForEnd(status, s)) << s.Picture();
    EXPECT_EQ(status, 1);
}

} // namespace

namespace {

// -C DIR: the editor on the board of another directory than the one it was
// started in, as if started there: its swap file is made in the board's
// directory, nothing in the other.
TEST(ConferenceMenuE2E, TheBoardOptionOpensTheBoardOfThatDirectory) {
    TempDir board, elsewhere;
    std::string problem;
    ASSERT_TRUE(WriteSampleBoardTo(board.Path, problem)) << problem;
    TmuxSession tmux;
    PaneScreen s;
    ASSERT_TRUE(tmux.Start(elsewhere.Path, {VfeditBinary(), "-C", board.Path})) << tmux.Problem;
    ASSERT_TRUE(tmux.WaitForScreen(MenuShows, s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"Enter"}));
    ASSERT_TRUE(tmux.WaitForText("General Utilities", s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"Enter"}));
    ASSERT_TRUE(tmux.WaitForText("Total Files:", s)) << s.Picture();
    EXPECT_TRUE(std::filesystem::exists(board / "filer.vxa"));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path));
    ASSERT_TRUE(tmux.SendKeys({"Escape"}));
    ASSERT_TRUE(tmux.WaitForScreen(
        [](const PaneScreen &p) { return p.Has("General Utilities") && !p.Has("Total Files:"); },
        s))
        << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"Escape"}));
    ASSERT_TRUE(tmux.WaitForScreen(MenuShows, s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"Escape"}));
    int status = -1;
    ASSERT_TRUE(tmux.WaitForEnd(status, s)) << s.Picture();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(s.Has("Vantorix v1.40 File Editor v1.3")) << s.Picture();
    EXPECT_FALSE(std::filesystem::exists(board / "filer.vxa"));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path));
}

} // namespace
