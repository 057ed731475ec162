/*
 * Works out from plain numbers how a cell looks on a curses terminal. ColourModeOf picks the mode
 * once the terminal's abilities are known, StyleOfAttr turns an attribute byte into colours and
 * flags for that mode, and PairOfStyle numbers the colour pair; the same mode has to go to both.
 * The remaining functions replace CP437 bytes where Unicode cannot be shown and turn the grid into
 * lines of text. Nothing here calls curses or keeps state.
 */
#include "tui/curses_cells.h"

#include <string_view>

#include "base/cp437.h"

namespace {

// curses numbering: black 0, red 1, green 2, yellow 3, blue 4, magenta 5, cyan 6, white 7.
constexpr short CursesColourOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr short CursesWhite = 7;

} // namespace

ColourMode ColourModeOf(bool hasColours, int colours, int pairs) {
    if (!hasColours || colours < 8) return NoColour;
    // Sixteen foregrounds on eight backgrounds take pairs 1 to 128, so at least 129 are needed
    // with pair 0. Sixteen colours with 64 pairs fall back to eight.
    if (colours >= 16 && pairs > 128) return SixteenColours;
    return EightColours;
}

// Attribute 0x1E is foreground 14 on background 1. With sixteen colours that is curses colour 3 +
// 8 = 11 on 4; with eight it is 3 in bold on 4.
CellStyle StyleOfAttr(std::uint8_t attr, ColourMode mode) {
    const int foreground = attr & 0x0F;
    const int background = (attr >> 4) & 0x07;
    const bool bright = foreground >= 8;
    CellStyle style{-1, -1, false, false};
    switch (mode) {
    case NoColour:
        style.Reverse = background != 0;
        style.Bold = bright;
        break;
    case EightColours:
        style.Foreground = CursesColourOf[foreground & 7];
        style.Background = CursesColourOf[background];
        style.Bold = bright;
        break;
    case SixteenColours:
        style.Foreground = static_cast<short>(CursesColourOf[foreground & 7] + (bright ? 8 : 0));
        style.Background = CursesColourOf[background];
        break;
    }
    return style;
}

short PairOfStyle(const CellStyle &style, ColourMode mode, int pairs) {
    if (mode == NoColour) return 0;
    const int perBackground = mode == SixteenColours ? 16 : 8;
    const int index = style.Background * perBackground + style.Foreground;
    int pair = index + 1;
    // With 64 pairs and eight colours, indexes 0 to 6 become pairs 1 to 7, index 7 becomes pair 0,
    // and 8 to 63 keep their number, so the highest pair is 63.
    if (pairs <= 8 * perBackground) {
        const int whiteOnBlack = CursesWhite;
        if (index == whiteOnBlack) return 0;
        pair = index < whiteOnBlack ? index + 1 : index;
    }
    return pair < pairs ? static_cast<short>(pair) : 0;
}

char AcsLetterOf(std::uint8_t c) {
    struct Shape {
        char Letter;                 // the VT100 line-drawing character
        std::string_view Cp437Bytes; // single, double and mixed forms alike
    };
    static const Shape shapes[] = {
        {'x', "\xB3\xBA"},         // vertical
        {'q', "\xC4\xCD"},         // horizontal
        {'l', "\xDA\xC9\xD5\xD6"}, // top left
        {'k', "\xBF\xBB\xB8\xB7"}, // top right
        {'m', "\xC0\xC8\xD4\xD3"}, // bottom left
        {'j', "\xD9\xBC\xBE\xBD"}, // bottom right
        {'t', "\xC3\xCC\xC6\xC7"}, // tee to the right
        {'u', "\xB4\xB9\xB5\xB6"}, // tee to the left
        {'w', "\xC2\xCB\xD1\xD2"}, // tee downward
        {'v', "\xC1\xCA\xCF\xD0"}, // tee upward
        {'n', "\xC5\xCE\xD7\xD8"}, // crossing
        {'-', "\x18"},             // arrow up
        {'.', "\x19"},             // arrow down
    };
    for (const Shape &shape : shapes)
        if (shape.Cp437Bytes.find(static_cast<char>(c)) != std::string_view::npos)
            return shape.Letter;
    return 0;
}

char AsciiOf(std::uint8_t c) {
    if (c == 0 || c == 255) return ' ';
    if (c >= 32 && c < 127) return static_cast<char>(c);
    return '?';
}

std::string ScreenText(const ScreenState &screen, bool utf8) {
    std::string text;
    std::size_t kept = 0; // text up to the last row that is not blank
    for (const auto &row : screen.Cells) {
        std::string bytes;
        for (const Cell &cell : row)
            bytes += static_cast<char>(cell.Char);
        // The explicit length 3 keeps the NUL and the 0xFF behind it in the set; a plain literal
        // would end at the NUL.
        std::size_t end = bytes.find_last_not_of(std::string_view(" \0\xFF", 3));
        bytes.resize(end == std::string::npos ? 0 : end + 1);
        if (utf8) {
            text += Cp437ToUtf8(bytes);
        } else {
            for (unsigned char c : bytes)
                text += AsciiOf(c);
        }
        text += '\n';
        // Blank rows between written ones stay, since the cut is made behind the last row that has
        // text.
        if (!bytes.empty()) kept = text.size();
    }
    text.resize(kept);
    return text;
}
