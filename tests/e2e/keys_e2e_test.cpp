// Keys over a real terminal that are more than one byte or more than a key:
// Alt+key (Esc and a key at once) does nothing on any screen, an arrow whose
// bytes come apart on a slow link is still the arrow, and Ctrl+Z hands the
// terminal to the shell until fg brings the screen back as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "support/test_board.h"

namespace {

const char *const DataName = "DATA/UTILS.dir";

// Two areas in conference 1, the first with two entries and their files.
void WriteKeysBoard(const TestBoard &board) {
    board.WriteAreas(1, {MakeArea("Utilities", "C:\\FILES\\", "C:\\DATA\\UTILS"),
                         MakeArea("Games", "C:\\FILES\\", "C:\\DATA\\GAMES")});
    board.WriteEntries(DataName, {PlainEntry("A.ZIP", 100), PlainEntry("B.ZIP", 200)});
    board.WriteEntries("DATA/GAMES.dir", {});
    board.WriteFile("FILES/A.ZIP", 100);
    board.WriteFile("FILES/B.ZIP", 200);
}

struct KeysSession {
    TestBoard Board;
    TmuxSession Tmux;
    PaneScreen Screen;

    bool Open() {
        WriteKeysBoard(Board);
        return Tmux.Start(Board.Dir.Path, {VfeditBinary()}) &&
               Tmux.WaitForScreen(MenuShows, Screen);
    }
    bool Press(const std::string &key, std::string_view shown) {
        return Tmux.SendKeys({key}) && Tmux.WaitForText(shown, Screen);
    }
    bool Until(const std::function<bool(const PaneScreen &)> &condition) {
        return Tmux.WaitForScreen(condition, Screen);
    }
};

// The row of a pick list at screen row y is the highlighted one.
bool Highlighted(const PaneScreen &s, int column, int y) {
    return s.At(column, y).Foreground == PaneLightGreen;
}

TEST(KeysE2E, AltWithAKeyDoesNothingInTheMenuTheAreaListAndTheEditor) {
    KeysSession k;
    ASSERT_TRUE(k.Open()) << k.Tmux.Problem << k.Screen.Picture();
    // Each Alt+x goes in with the key after it, which shows that the program is
    // where it was and that no x was typed anywhere.
    ASSERT_TRUE(k.Tmux.SendKeys({"M-x", "Down"}));
    ASSERT_TRUE(k.Until([](const PaneScreen &s) { return MenuHighlights(s, 2); }))
        << k.Screen.Picture();
    ASSERT_TRUE(k.Press("Up", "Choose Conference"));
    ASSERT_TRUE(k.Until([](const PaneScreen &s) { return MenuHighlights(s, 1); }));

    ASSERT_TRUE(k.Press("Enter", "Area Description")) << k.Screen.Picture();
    ASSERT_TRUE(k.Tmux.SendKeys({"M-x", "Down"}));
    ASSERT_TRUE(k.Until([](const PaneScreen &s) {
        return s.Has("Area Description") && Highlighted(s, 21, 10) && !Highlighted(s, 21, 9);
    })) << k.Screen.Picture();

    ASSERT_TRUE(k.Press("Up", "Area Description"));
    ASSERT_TRUE(k.Until([](const PaneScreen &s) { return Highlighted(s, 21, 9); }));
    ASSERT_TRUE(k.Press("Enter", "Total Files:    2")) << k.Screen.Picture();
    ASSERT_TRUE(k.Press("Enter", " DOS File Name: A.ZIP")) << k.Screen.Picture();
    int column = 0, row = 0;
    bool visible = false;
    ASSERT_TRUE(k.Tmux.Cursor(column, row, visible));
    const int startRow = row;
    ASSERT_TRUE(k.Tmux.SendKeys({"M-x", "Down"}));
    // Down went to a later row of the form: the form is still open, unchanged.
    ASSERT_TRUE(k.Until([&](const PaneScreen &s) {
        return s.Has(" DOS File Name: A.ZIP ") && k.Tmux.Cursor(column, row, visible) &&
               row > startRow;
    })) << k.Screen.Picture();
    EXPECT_FALSE(k.Screen.Has("x")) << k.Screen.Picture();
    EXPECT_FALSE(k.Screen.Has(ExitStatusMark));
}

TEST(KeysE2E, AnArrowWhoseBytesArriveApartStillMovesTheHighlight) {
    KeysSession k;
    ASSERT_TRUE(k.Open()) << k.Tmux.Problem << k.Screen.Picture();
    ASSERT_TRUE(k.Press("Enter", "Area Description")) << k.Screen.Picture();
    ASSERT_TRUE(k.Press("Enter", "Total Files:    2")) << k.Screen.Picture();
    ASSERT_TRUE(k.Until([](const PaneScreen &s) { return Highlighted(s, 5, 5); }));
    // Down as a slow link delivers it: Esc, 60 ms later "[B". The pause is
    // tmux's own, in one command list, so that only the link is slow.
    ASSERT_TRUE(k.Tmux.SendKeys(
        {"Escape", ";", "run-shell", "sleep 0.06", ";", "send-keys", "-t", "e2e", "-l", "[B"}))
        << k.Tmux.Problem;
    ASSERT_TRUE(k.Until([](const PaneScreen &s) {
        return s.Has("Total Files:    2") && Highlighted(s, 5, 6) && !Highlighted(s, 5, 5);
    })) << k.Screen.Picture();
    // Still the file list, not the area list after an Esc, nor anything "[" opens.
    ASSERT_TRUE(k.Press("Up", "Total Files:    2"));
    ASSERT_TRUE(k.Until([](const PaneScreen &s) { return Highlighted(s, 5, 5); }))
        << k.Screen.Picture();
    EXPECT_FALSE(k.Screen.Has("Area Description"));
    EXPECT_TRUE(k.Screen.Has("FileName      Date")) << k.Screen.Picture();
}

// The Esc wait is ESCDELAY's: Esc and, 300 ms later, "[B" are Down when the
// wait is 1000 ms, and an Esc that ends the program from the menu when it is
// 10 ms; Esc and a letter half as long again as the wait after it are two
// keys, the Esc ending the program, not Alt with the letter.
TEST(KeysE2E, EscDelayDecidesWhetherAnEscWithBytesLaterIsAKey) {
    struct Case {
        const char *Delay, *Pause, *Later;
        bool Arrow; // else the Esc alone, which ends the program
    };
    for (const Case &c : {Case{"1000", "0.3", "[B", true}, Case{"10", "0.3", "[B", false},
                          Case{"400", "0.6", "x", false}}) {
        SCOPED_TRACE(c.Delay);
        TestBoard board;
        WriteKeysBoard(board);
        TmuxSession tmux;
        PaneScreen s;
        ASSERT_TRUE(
            tmux.Start(board.Dir.Path, {VfeditBinary()}, {std::string("ESCDELAY=") + c.Delay}))
            << tmux.Problem;
        ASSERT_TRUE(tmux.WaitForScreen(MenuShows, s)) << s.Picture();
        ASSERT_TRUE(tmux.SendKeys({"Escape", ";", "run-shell", std::string("sleep ") + c.Pause, ";",
                                   "send-keys", "-t", "e2e", "-l", c.Later}))
            << tmux.Problem;
        if (c.Arrow) {
            ASSERT_TRUE(
                tmux.WaitForScreen([](const PaneScreen &p) { return MenuHighlights(p, 2); }, s))
                << s.Picture();
            // Still the menu: Up goes back to conference 1.
            ASSERT_TRUE(tmux.SendKeys({"Up"}));
            ASSERT_TRUE(
                tmux.WaitForScreen([](const PaneScreen &p) { return MenuHighlights(p, 1); }, s))
                << s.Picture();
            EXPECT_FALSE(s.Has(ExitStatusMark));
            continue;
        }
        int status = -1;
        ASSERT_TRUE(tmux.WaitForEnd(status, s)) << s.Picture();
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(s.Has("Vantorix v1.40 File Editor v1.3")) << s.Picture();
        EXPECT_FALSE(s.Has("Choose Conference")) << s.Picture();
    }
}

// vfedit started from an interactive shell, as an operator starts it.
TEST(KeysE2E, CtrlZSuspendsToTheShellAndFgBringsTheScreenBackAsItWas) {
    TestBoard board;
    WriteKeysBoard(board);
    TmuxSession tmux;
    PaneScreen s;
    ASSERT_TRUE(
        tmux.Start(board.Dir.Path, {"/bin/bash", "--norc", "--noprofile", "-i"}, {"PS1=shell$ "}))
        << tmux.Problem;
    ASSERT_TRUE(tmux.WaitForText("shell$", s)) << s.Picture();
    ASSERT_TRUE(tmux.SendText(VfeditBinary()));
    ASSERT_TRUE(tmux.SendKeys({"Enter"}));
    ASSERT_TRUE(tmux.WaitForScreen(MenuShows, s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"Enter"}));
    ASSERT_TRUE(tmux.WaitForText("Area Description", s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"Down"}));
    ASSERT_TRUE(tmux.WaitForScreen([](const PaneScreen &p) { return Highlighted(p, 21, 10); }, s))
        << s.Picture();
    const PaneScreen before = s;

    ASSERT_TRUE(tmux.SendKeys({"C-z"}));
    ASSERT_TRUE(tmux.WaitForText("Stopped", s)) << s.Picture();
    EXPECT_FALSE(s.Has("Area Description")) << "the shell's screen is back\n" << s.Picture();
    ASSERT_TRUE(tmux.SendText("fg"));
    ASSERT_TRUE(tmux.SendKeys({"Enter"}));
    ASSERT_TRUE(
        tmux.WaitForScreen([&](const PaneScreen &p) { return p.Picture() == before.Picture(); }, s))
        << s.Picture();
    // Every character in its colours. (A blank at the end of a row may come
    // back from capture-pane as erased rather than written, in the same colour
    // on the terminal but not in the capture, so blanks count by their text.)
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            const PaneCell &was = before.At(column, row), &now = s.At(column, row);
            if (was.Text == " " && now.Text == " ") continue;
            EXPECT_TRUE(was.Text == now.Text && was.Foreground == now.Foreground &&
                        was.Background == now.Background && was.Bold == now.Bold &&
                        was.LineDrawing == now.LineDrawing)
                << column << ", " << row << ": '" << was.Text << "' now '" << now.Text << "'";
        }
    // And it goes on where it was: Up moves on from area 2.
    ASSERT_TRUE(tmux.SendKeys({"Up"}));
    ASSERT_TRUE(tmux.WaitForScreen([](const PaneScreen &p) { return Highlighted(p, 21, 9); }, s))
        << s.Picture();
}

} // namespace
