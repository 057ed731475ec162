// How the ncurses backend shows a cell: colours, attributes and pairs for each
// kind of terminal, the glyphs where there is no Unicode, and the final text.
#include "tui/curses_cells.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the path of one screen cell to a terminal as plain calls, with no terminal opened. An
// attribute byte and a colour mode give a style, and the style with the number of pairs gives a
// colour pair; the mode itself follows from the terminal's colour and pair counts. Characters go
// separately, to line-drawing letters, to ASCII, or to the text of the whole screen. The tables
// hold literal expected values, a style being foreground, background, bold, reverse.
struct StyleCase {
    std::uint8_t Attr;
    ColourMode Mode;
    CellStyle Style;
};

// DOS counts blue as 1 and red as 4, curses the other way round, so those bits swap: 0x1E has
// foreground 14, which becomes 11, and background 1, which becomes 4. With eight colours the
// bright bit turns into bold instead (3 and bold); without colour, -1 stands for both colours.
TEST(CursesCells, MapsDosColoursToTheTerminals) {
    // curses: black 0, red 1, green 2, yellow 3, blue 4, magenta 5, cyan 6, white 7
    const StyleCase cases[] = {
        {0x07, SixteenColours, {7, 0, false, false}},  // light grey on black
        {0x1E, SixteenColours, {11, 4, false, false}}, // yellow on blue
        {0x72, SixteenColours, {2, 7, false, false}},  // green on light grey
        {0x0A, SixteenColours, {10, 0, false, false}}, // light green
        {0x46, SixteenColours, {3, 1, false, false}},  // brown on red
        {0x35, SixteenColours, {5, 6, false, false}},  // magenta on cyan
        {0x08, SixteenColours, {8, 0, false, false}},  // dark grey
        {0x9F, SixteenColours, {15, 4, false, false}}, // blink is not shown
        {0x1E, EightColours, {3, 4, true, false}},     {0x0A, EightColours, {2, 0, true, false}},
        {0x07, EightColours, {7, 0, false, false}},    {0x70, NoColour, {-1, -1, false, true}},
        {0x0F, NoColour, {-1, -1, true, false}},       {0x1E, NoColour, {-1, -1, true, true}},
        {0x07, NoColour, {-1, -1, false, false}},
    };
    for (const StyleCase &c : cases) {
        const CellStyle s = StyleOfAttr(c.Attr, c.Mode);
        // The cast prints the attribute as a number; a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(s.Foreground, c.Style.Foreground) << int(c.Attr) << " mode " << int(c.Mode);
        EXPECT_EQ(s.Background, c.Style.Background) << int(c.Attr) << " mode " << int(c.Mode);
        EXPECT_EQ(s.Bold, c.Style.Bold) << int(c.Attr) << " mode " << int(c.Mode);
        EXPECT_EQ(s.Reverse, c.Style.Reverse) << int(c.Attr) << " mode " << int(c.Mode);
    }
}

// Sixteen foregrounds on eight backgrounds make 128 combinations, so 64 pairs are too few and the
// mode drops to eight colours.
TEST(CursesCells, ChoosesSixteenColoursOnlyWithPairsForThem) {
    EXPECT_EQ(ColourModeOf(true, 256, 65536), SixteenColours);
    EXPECT_EQ(ColourModeOf(true, 16, 256), SixteenColours);
    EXPECT_EQ(ColourModeOf(true, 16, 64), EightColours);
    EXPECT_EQ(ColourModeOf(true, 8, 64), EightColours);
    EXPECT_EQ(ColourModeOf(false, 8, 64), NoColour);
    EXPECT_EQ(ColourModeOf(true, 2, 1), NoColour);
}

// Every attribute byte gets a pair the terminal has, and two styles share a pair
// only when they are the same colours.
void ExpectDistinctPairs(ColourMode mode, int pairs) {
    std::set<short> used;
    std::set<std::pair<short, short>> seen;
    // Bit 7 is blink, which the styles leave out, so 128 values cover every combination.
    for (int attr = 0; attr < 128; ++attr) {
        const CellStyle s = StyleOfAttr(static_cast<std::uint8_t>(attr), mode);
        const short pair = PairOfStyle(s, mode, pairs);
        // A failed ASSERT leaves only this function; the calling test goes on to its next call.
        ASSERT_GE(pair, 0) << attr;
        ASSERT_LT(pair, pairs) << attr;
        // Styles may differ in bold alone, as 0x06 and 0x0E do with eight colours; their shared
        // pair is no clash.
        if (!seen.insert({s.Foreground, s.Background}).second) continue;
        EXPECT_TRUE(used.insert(pair).second) << "pair " << pair << " reused by " << attr;
    }
}

TEST(CursesCells, GivesEachColourCombinationItsOwnPair) {
    ExpectDistinctPairs(SixteenColours, 65536);
    ExpectDistinctPairs(SixteenColours, 129);
    ExpectDistinctPairs(EightColours, 65);
}

// 64 combinations in 64 pairs leave no number spare, so pair 0 must serve too; curses starts it as
// white on black, which is 0x07.
TEST(CursesCells, FitsEightColoursIntoSixtyFourPairs) {
    ExpectDistinctPairs(EightColours, 64);
    EXPECT_EQ(PairOfStyle(StyleOfAttr(0x07, EightColours), EightColours, 64), 0);
    EXPECT_EQ(PairOfStyle(StyleOfAttr(0x77, EightColours), EightColours, 64), 63);
}

TEST(CursesCells, UsesNoPairWithoutColourOrWithTooFew) {
    EXPECT_EQ(PairOfStyle(StyleOfAttr(0x1E, NoColour), NoColour, 0), 0);
    EXPECT_EQ(PairOfStyle(StyleOfAttr(0x77, EightColours), EightColours, 32), 0);
}

TEST(CursesCells, DrawsBoxesAndArrowsWithLineDrawingWithoutUnicode) {
    struct GlyphCase {
        std::uint8_t Byte;
        char Letter;
    };
    // Single, double and mixed lines share a letter (218, 201 and 213 all give l); 0 means the
    // byte has none.
    const GlyphCase cases[] = {
        {213, 'l'}, {184, 'k'}, {212, 'm'}, {190, 'j'}, {205, 'q'}, {179, 'x'}, {201, 'l'},
        {187, 'k'}, {200, 'm'}, {188, 'j'}, {186, 'x'}, {196, 'q'}, {218, 'l'}, {191, 'k'},
        {192, 'm'}, {217, 'j'}, {195, 't'}, {180, 'u'}, {194, 'w'}, {193, 'v'}, {197, 'n'},
        {206, 'n'}, {24, '-'},  {25, '.'},  {'A', 0},   {219, 0},   {130, 0},   {26, 0},
    };
    for (const GlyphCase &c : cases)
        EXPECT_EQ(AcsLetterOf(c.Byte), c.Letter) << int(c.Byte);
    EXPECT_EQ(AsciiOf('A'), 'A');
    EXPECT_EQ(AsciiOf('~'), '~');
    EXPECT_EQ(AsciiOf(0), ' ');
    EXPECT_EQ(AsciiOf(255), ' ');
    EXPECT_EQ(AsciiOf(130), '?');
    EXPECT_EQ(AsciiOf(1), '?');
    EXPECT_EQ(AsciiOf(127), '?');
}

ScreenState BlankScreen() {
    ScreenState s{};
    for (auto &row : s.Cells)
        for (Cell &c : row)
            c = Cell{' ', 0x1E};
    return s;
}

// Column and row count from 1, and the text must fit in its row, as nothing wraps it. Attributes
// stay as they were.
void Put(ScreenState &s, int column, int row, std::string_view text) {
    for (unsigned char c : text)
        s.Cells[row - 1][column++ - 1].Char = c;
}

TEST(CursesCells, FinalTextCutsTrailingBlanksAndRows) {
    ScreenState s = BlankScreen();
    Put(s, 24, 10, "Vantorix v1.40 File Editor v1.3");
    Put(s, 1, 12, "Runtime error 101");
    // The length is given because the text holds a zero byte; that byte and 0xFF show as blanks
    // and are cut from the end.
    Put(s, 3, 13, std::string_view("\xC9\xCD\xBB\x82\x00\xFF", 6));
    // Nine newlines stand for the empty rows 1 to 9 and 23 spaces lead up to column 24: only
    // trailing blanks go.
    const std::string expected = std::string(9, '\n') + std::string(23, ' ') +
                                 "Vantorix v1.40 File Editor v1.3\n\nRuntime error 101\n";
    EXPECT_EQ(ScreenText(s, true), expected + "  \u2554\u2550\u2557\u00E9\n");
    EXPECT_EQ(ScreenText(s, false), expected + "  ????\n");
}

TEST(CursesCells, FinalTextOfABlankScreenIsEmpty) {
    EXPECT_EQ(ScreenText(BlankScreen(), true), "");
}

} // namespace
