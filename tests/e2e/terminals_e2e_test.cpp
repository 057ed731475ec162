// The sample board walked through on every kind of terminal the program meets:
// xterm with 256 and with 8 colours, screen, the Linux console and a vt100
// without colour, each in a UTF-8 locale and in the C locale. Every key goes
// in as tmux sends it (tmux sends the xterm forms whatever TERM says), and
// each one is seen to take its effect on the captured screen: the conference
// menu, the area list, the file list in its three views, the record editor
// with a resize, and a move, with the data files read afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "mkboard/board.h"
#include "support/temp_dir.h"

namespace {

enum class Palette { Sixteen, Eight, None };

struct TerminalCase {
    const char *Term;
    Palette Colours;
    bool Utf8;
};

void PrintTo(const TerminalCase &c, std::ostream *out) {
    *out << "TERM=" << c.Term << (c.Utf8 ? " in C.UTF-8" : " in C");
}

std::string CaseName(const testing::TestParamInfo<TerminalCase> &info) {
    std::string name;
    for (const char *c = info.param.Term; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + (info.param.Utf8 ? "_Utf8" : "_CLocale");
}

// The highlight of a pick list: light green (10) on black.
bool Highlighted(const PaneCell &c, Palette p) {
    switch (p) {
    case Palette::Sixteen:
        return c.Foreground == PaneLightGreen && !c.Bold;
    case Palette::Eight:
        return c.Foreground == PaneGreen && c.Bold;
    case Palette::None:
        return c.Bold && !c.Reverse && c.Foreground == -1;
    }
    return false;
}

// An ordinary row: light grey (7) on black.
bool Plain(const PaneCell &c, Palette p) {
    if (p == Palette::None) return !c.Bold && !c.Reverse && c.Foreground == -1;
    return c.Foreground == PaneLightGrey && !c.Bold && c.Background == PaneBlack;
}

// The form's field being edited, yellow (14), and the others, green (2).
bool EditedField(const PaneCell &c, Palette p) {
    switch (p) {
    case Palette::Sixteen:
        return c.Foreground == PaneYellow && !c.Bold;
    case Palette::Eight:
        return c.Foreground == 3 && c.Bold;
    case Palette::None:
        return c.Bold && !c.Reverse;
    }
    return false;
}

bool OtherField(const PaneCell &c, Palette p) {
    if (p == Palette::None) return !c.Bold && !c.Reverse;
    return c.Foreground == PaneGreen && !c.Bold;
}

// The title band, green (2) on light grey (7): reversed without colour.
bool TitleBand(const PaneCell &c, Palette p) {
    if (p == Palette::None) return c.Reverse && !c.Bold;
    return c.Foreground == PaneGreen && c.Background == PaneLightGrey;
}

// The pick frame's top-left corner (CP437 213): Unicode, or ACS line drawing.
bool FrameCorner(const PaneCell &c, bool utf8) {
    return utf8 ? c.Text == "╒" && !c.LineDrawing : c.Text == "l" && c.LineDrawing;
}

struct Walk {
    explicit Walk(const TerminalCase &c) : Case(c) {}

    TerminalCase Case;
    TempDir Dir;
    std::string Board;
    TmuxSession Tmux;
    PaneScreen Screen;

    bool Start() {
        Board = Dir / "board";
        std::string problem;
        if (!WriteSampleBoardTo(Board, problem)) return false;
        const std::string locale = Case.Utf8 ? "C.UTF-8" : "C";
        return Tmux.Start(Board, {VfeditBinary()},
                          {std::string("TERM=") + Case.Term, "LANG=" + locale, "LC_ALL=" + locale});
    }

    bool Until(const std::function<bool(const PaneScreen &)> &condition) {
        return Tmux.WaitForScreen(condition, Screen);
    }
    // One key as tmux names it, then the screen it must lead to.
    bool Key(const std::string &key, const std::function<bool(const PaneScreen &)> &condition) {
        return Tmux.SendKeys({key}) && Until(condition);
    }
    bool Text(const std::string &text, const std::function<bool(const PaneScreen &)> &condition) {
        return Tmux.SendText(text) && Until(condition);
    }
    bool CursorAt(int column, int row) {
        int x = 0, y = 0;
        bool visible = false;
        return Tmux.Cursor(x, y, visible) && visible && x == column && y == row;
    }
    // The highlighted one of the five menu rows; 0 for none, -1 for several.
    int MenuRow(const PaneScreen &s) const {
        int found = 0;
        for (int n = 1; n <= 5; ++n)
            if (Highlighted(s.At(18, 8 + n), Case.Colours)) found = found ? -1 : n;
        return found;
    }
    std::function<bool(const PaneScreen &)> Menu(int row) {
        return [this, row](const PaneScreen &s) { return MenuShows(s) && MenuRow(s) == row; };
    }
    // The record editor drawn whole (to its DOS file size), cursor at (column, row).
    std::function<bool(const PaneScreen &)> Editor(const std::string &name, int column, int row,
                                                   int left = 0, int top = 0) {
        return [=, this](const PaneScreen &s) {
            return s.TextAt(2 + left, 2 + top, 15) == " DOS File Name:" &&
                   s.TextAt(18 + left, 2 + top, static_cast<int>(name.size()) + 1) == name + " " &&
                   s.TextAt(26 + left, 15 + top, 11) != std::string(11, ' ') &&
                   CursorAt(column + left, row + top);
        };
    }
    std::function<bool(const PaneScreen &)> Description(const std::string &text, int column) {
        return [=, this](const PaneScreen &s) {
            return s.TextAt(15, 6, 44) == text + std::string(44 - text.size(), ' ') &&
                   CursorAt(column, 6);
        };
    }
    std::function<bool(const PaneScreen &)> ListWith(const std::string &text, int highlightRow) {
        return [=, this](const PaneScreen &s) {
            return s.Has("Total Files:") && s.Has(text) &&
                   Highlighted(s.At(5, highlightRow), Case.Colours);
        };
    }
};

class TerminalsE2E : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalsE2E, WalksTheScreensWithTheKeysAsTheTerminalSendsThem) {
    Walk w(GetParam());
    const Palette colours = w.Case.Colours;
    ASSERT_TRUE(w.Start()) << w.Tmux.Problem;
    ASSERT_TRUE(w.Until(w.Menu(1))) << w.Screen.Picture();

    // The conference menu: title band, frame, highlight and the cursor keys.
    const PaneScreen &s = w.Screen;
    EXPECT_EQ(s.TextAt(27, 4, 31), "Vantorix v1.40 File Base Editor");
    EXPECT_TRUE(TitleBand(s.At(27, 4), colours));
    EXPECT_TRUE(FrameCorner(s.At(16, 8), w.Case.Utf8)) << s.At(16, 8).Text;
    EXPECT_TRUE(Plain(s.At(18, 10), colours));
    const struct {
        const char *Key;
        int Row;
    } menuKeys[] = {{"Down", 2},  {"End", 5},     {"Home", 1},    {"NPage", 5}, {"PPage", 1},
                    {"Right", 2}, {"C-NPage", 5}, {"C-PPage", 1}, {"Down", 2},  {"Left", 1}};
    for (const auto &k : menuKeys)
        ASSERT_TRUE(w.Key(k.Key, w.Menu(k.Row))) << k.Key << "\n" << w.Screen.Picture();
    // F1 does nothing: the Down after it is read as Down.
    ASSERT_TRUE(w.Tmux.SendKeys({"F1"}));
    ASSERT_TRUE(w.Key("Down", w.Menu(2))) << "F1\n" << w.Screen.Picture();
    ASSERT_TRUE(w.Key("Up", w.Menu(1))) << w.Screen.Picture();

    // The area list.
    auto areaRow = [&w](int row) {
        return [&w, row](const PaneScreen &p) {
            return p.Has("Area Description") && p.Has("1. General Utilities") &&
                   Highlighted(p.At(21, 8 + row), w.Case.Colours);
        };
    };
    ASSERT_TRUE(w.Key("Enter", areaRow(1))) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("Down", areaRow(2))) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("Up", areaRow(1))) << w.Screen.Picture();

    // The file list in its three views; Tab tags PKZIP.EXE and moves on.
    ASSERT_TRUE(w.Key("Enter", w.ListWith("PKZIP.EXE    02/01/1993", 5))) << w.Screen.Picture();
    EXPECT_TRUE(s.Has("Total Files:    7"));
    EXPECT_TRUE(Plain(s.At(5, 6), colours));
    ASSERT_TRUE(w.Key("[", w.ListWith("BIGSUITE.ZIP [01/03]", 5))) << w.Screen.Picture();
    EXPECT_TRUE(s.Has("FileName    Disks"));
    ASSERT_TRUE(w.Key("[", w.ListWith("MEGADOC.ZIP  12345678", 5))) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("[", w.ListWith("FileName      Date", 5))) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("Tab", w.ListWith("Tag Size: 42166", 6))) << w.Screen.Picture();
    EXPECT_EQ(s.TextAt(3, 5, 11), "[ PKZIP.EXE");

    // The record editor on LIST.COM, the cursor in its description.
    ASSERT_TRUE(w.Key("Enter", w.Editor("LIST.COM", 15, 6))) << w.Screen.Picture();
    EXPECT_TRUE(EditedField(s.At(15, 6), colours)) << "the field being edited stands out";
    EXPECT_TRUE(OtherField(s.At(18, 2), colours));
    EXPECT_TRUE(OtherField(s.At(18, 4), colours));
    // A resize redraws it centred, then the message of a small terminal, then
    // the form again with its cursor where it was.
    ASSERT_TRUE(w.Tmux.Resize(90, 27));
    ASSERT_TRUE(w.Until(w.Editor("LIST.COM", 15, 6, 5, 1))) << w.Screen.Picture();
    ASSERT_TRUE(w.Tmux.Resize(70, 20));
    ASSERT_TRUE(w.Until([](const PaneScreen &p) { return p.Has("Terminal too small"); }))
        << w.Screen.Picture();
    ASSERT_TRUE(w.Tmux.Resize(80, 25));
    ASSERT_TRUE(w.Until(w.Editor("LIST.COM", 15, 6))) << w.Screen.Picture();

    // Line editing, each key seen in the field.
    ASSERT_TRUE(w.Key("End", w.Description("Text file viewer", 31))) << w.Screen.Picture();
    ASSERT_TRUE(w.Text("!", w.Description("Text file viewer!", 32))) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("BSpace", w.Description("Text file viewer", 31))) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("Home", w.Description("Text file viewer", 15))) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("DC", w.Description("ext file viewer", 15))) << w.Screen.Picture();
    ASSERT_TRUE(w.Tmux.SendKeys({"IC"})); // overtype from here
    ASSERT_TRUE(w.Text("N", w.Description("Nxt file viewer", 16))) << "IC\n" << w.Screen.Picture();
    // Moving between fields.
    const struct {
        const char *Key;
        int Column, Row;
    } fieldKeys[] = {{"Tab", 22, 8},  {"BTab", 15, 6}, {"C-NPage", 20, 13}, {"C-PPage", 18, 2},
                     {"Down", 18, 3}, {"Up", 18, 2},   {"Enter", 57, 2}};
    for (const auto &k : fieldKeys)
        ASSERT_TRUE(w.Key(k.Key, w.Editor("LIST.COM", k.Column, k.Row))) << k.Key << "\n"
                                                                         << w.Screen.Picture();
    ASSERT_TRUE(w.Tmux.SendKeys({"F1"}));
    ASSERT_TRUE(w.Key("BTab", w.Editor("LIST.COM", 18, 2))) << "F1\n" << w.Screen.Picture();
    // Ctrl+C leaves without storing the entry.
    const std::string utilities = w.Board + "/DATA/UTILS.dir";
    const std::string before = ReadHostFile(utilities);
    ASSERT_TRUE(w.Key("C-c", w.ListWith("LIST.COM     07/14/1991 Text file viewer", 6)))
        << w.Screen.Picture();
    EXPECT_EQ(ReadHostFile(utilities), before);
    // PgDn stores it and goes on to the next entry; Esc leaves there.
    ASSERT_TRUE(w.Key("Enter", w.Editor("LIST.COM", 15, 6))) << w.Screen.Picture();
    ASSERT_TRUE(w.Text("New ", w.Description("New Text file viewer", 19))) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("NPage", w.Editor("OLDTOOL.ZIP", 15, 6))) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("Escape", w.ListWith("LIST.COM     07/14/1991 New Text file viewer", 6)))
        << w.Screen.Picture();

    // The move of the tagged PKZIP.EXE to Games, on the same drive.
    ASSERT_TRUE(w.Key("IC", [](const PaneScreen &p) {
        return p.Has("Pick Destination Conference");
    })) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("1", [](const PaneScreen &p) {
        return p.Has("Pick Destination Area") && p.Has("2. Games");
    })) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("2", w.ListWith("Total Files:    6", 5))) << w.Screen.Picture();
    EXPECT_TRUE(s.Has("LIST.COM     07/14/1991 New Text file viewer"));
    EXPECT_FALSE(s.Has("PKZIP.EXE"));

    ASSERT_TRUE(w.Key("Escape", areaRow(1))) << w.Screen.Picture();
    ASSERT_TRUE(w.Key("Escape", w.Menu(1))) << w.Screen.Picture();
    ASSERT_TRUE(w.Tmux.SendKeys({"Escape"}));
    int status = -1;
    ASSERT_TRUE(w.Tmux.WaitForEnd(status, w.Screen)) << w.Screen.Picture();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(w.Screen.Has("Vantorix v1.40 File Editor v1.3")) << w.Screen.Picture();

    struct stat st;
    EXPECT_NE(stat((w.Board + "/FILES/UTILS/PKZIP.EXE").c_str(), &st), 0);
    ASSERT_EQ(stat((w.Board + "/FILES/GAMES/PKZIP.EXE").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 42166);
    const std::vector<FileRecord> games = ReadDataFile(w.Board + "/DATA/GAMES.dir");
    ASSERT_EQ(games.size(), 4u);
    EXPECT_EQ(games[3].DosName.Text(), "PKZIP.EXE");
    EXPECT_EQ(games[3].FilePath.Text(), "C:\\FILES\\GAMES\\");
    const std::vector<FileRecord> utils = ReadDataFile(utilities);
    ASSERT_EQ(utils.size(), 6u);
    EXPECT_EQ(utils[0].DosName.Text(), "LIST.COM");
    EXPECT_EQ(utils[0].Description.Text(), "New Text file viewer");
}

const TerminalCase Terminals[] = {
    {"xterm-256color", Palette::Sixteen, true},
    {"xterm-256color", Palette::Sixteen, false},
    {"xterm", Palette::Eight, true},
    {"xterm", Palette::Eight, false},
    {"screen-256color", Palette::Sixteen, true},
    {"screen-256color", Palette::Sixteen, false},
    {"linux", Palette::Eight, true},
    {"linux", Palette::Eight, false},
    {"vt100", Palette::None, true},
    {"vt100", Palette::None, false},
};

INSTANTIATE_TEST_SUITE_P(TermAndLocale, TerminalsE2E, testing::ValuesIn(Terminals), CaseName);

} // namespace
