/*
 * Turns cells of CP437 characters and colour attributes into what curses can draw. An attribute
 * becomes a style through StyleOfAttr, under the mode ColourModeOf chose, and PairOfStyle numbers
 * the colour pair for that style. AcsLetterOf and AsciiOf give substitutes for characters, and
 * ScreenText writes a whole screen as plain lines.
 */
#include "kit/curses_cells.h"

#include <string_view>

#include "kit/cp437.h"

namespace {

// curses numbering: black 0, red 1, green 2, yellow 3, blue 4, magenta 5, cyan 6, white 7.
constexpr short CursesColourOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr short CursesWhite = 7;

} // namespace

ColourMode ColourModeOf(bool hasColours, int colours, int pairs) {
    if (!hasColours || colours < 8) return NoColour;
    // Sixteen foregrounds on eight backgrounds take 128 pairs, numbered from 1 because pair 0 is
    // reserved, so 128 alone are too few.
    if (colours >= 16 && pairs > 128) return SixteenColours;
    return EightColours;
}

CellStyle StyleOfAttr(std::uint8_t attr, ColourMode mode) {
    const int foreground = attr & 0x0F;
    // Bit 7 is masked off: 0x9F gives background 1, just as 0x1F does.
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
        // Bold stands in for the upper eight foregrounds: 0x1E becomes yellow (3) on blue (4),
        // bold. With sixteen colours the same attribute gets foreground 11 and no bold.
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
    // With no pair to spare, white on black uses the default pair 0 and later indexes move down
    // one. With 64 pairs, index 6 gives pair 7, index 8 gives 8 and index 63 gives 63, so all fit.
    if (pairs <= 8 * perBackground) {
        const int whiteOnBlack = CursesWhite;
        if (index == whiteOnBlack) return 0;
        pair = index < whiteOnBlack ? index + 1 : index;
    }
    return pair < pairs ? static_cast<short>(pair) : 0;
}

// Double and mixed box lines fall back to single ones; 0 means the character has no line-drawing
// letter.
char AcsLetterOf(std::uint8_t c) {
    switch (c) {
    case 24: return '-'; // ACS_UARROW
    case 25: return '.'; // ACS_DARROW
    case 179: case 186: return 'x';
    case 196: case 205: return 'q';
    case 218: case 201: case 213: case 214: return 'l';
    case 191: case 187: case 184: case 183: return 'k';
    case 192: case 200: case 212: case 211: return 'm';
    case 217: case 188: case 190: case 189: return 'j';
    case 195: case 204: case 198: case 199: return 't';
    case 180: case 185: case 181: case 182: return 'u';
    case 194: case 203: case 209: case 210: return 'w';
    case 193: case 202: case 207: case 208: return 'v';
    case 197: case 206: case 215: case 216: return 'n';
    default: return 0;
    }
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
        for (const Cell &cell : row) bytes += static_cast<char>(cell.Char);
        // The length is passed because the set contains a NUL, which would otherwise end it. Rows
        // between text stay as empty lines, and only those after the last text are cut.
        std::size_t end = bytes.find_last_not_of(std::string_view(" \0\xFF", 3));
        bytes.resize(end == std::string::npos ? 0 : end + 1);
        if (utf8) {
            text += Cp437ToUtf8(bytes);
        } else {
            for (unsigned char c : bytes) text += AsciiOf(c);
        }
        text += '\n';
        if (!bytes.empty()) kept = text.size();
    }
    text.resize(kept);
    return text;
}
