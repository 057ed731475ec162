// How a cell of the screen model looks on a curses terminal, worked out on
// plain values so that the ncurses backend and its tests share one table: the
// colours and attributes of an attribute byte, the colour pair that shows them,
// the stand-ins for CP437 glyphs on a terminal without Unicode, and the text
// that the final screen leaves in the shell.
//
// DOS colours 0..7 become the curses colours black, blue, green, cyan, red,
// magenta, yellow (brown), white (light grey); a bright foreground (8..15) is
// curses colour 8..15 where the terminal has sixteen colours and pairs enough
// for them, else the base colour in bold. Without colour a background other
// than black shows reversed and a bright foreground bold. Blink (0x80) is not
// shown.
#pragma once

#include <cstdint>
#include <string>

#include "tui/console.h"

enum ColourMode : std::uint8_t {
    NoColour,
    EightColours,   // bright foregrounds in bold
    SixteenColours, // bright foregrounds as colours 8..15
};

// hasColours, colours and pairs as ncurses reports them (has_colors, COLORS,
// COLOR_PAIRS) after start_color.
ColourMode ColourModeOf(bool hasColours, int colours, int pairs);

struct CellStyle {
    short Foreground; // curses colour number; -1 in NoColour
    short Background;
    bool Bold;
    bool Reverse;
};

CellStyle StyleOfAttr(std::uint8_t attr, ColourMode mode);

// The colour pair of a style, 1 .. 128: one per background and foreground, so
// that pairs can be made as they are first needed. On a terminal with 64 pairs
// and eight colours, white on black takes pair 0 (the terminal's own colours)
// so the other 63 fit. 0 in NoColour, or when the terminal has too few pairs.
short PairOfStyle(const CellStyle &style, ColourMode mode, int pairs);

// The VT100 line-drawing letter (the index into ncurses' acs_map) that stands
// for a CP437 byte where the terminal cannot show Unicode: single and double box
// drawing both as single lines, arrows 24 and 25. 0 for any other byte.
char AcsLetterOf(std::uint8_t c);

// A CP437 byte as plain ASCII: printable ASCII as is, blank for 0 and 255 (which
// show as blanks), "?" for everything else.
char AsciiOf(std::uint8_t c);

// The screen as lines of text ending in "\n": UTF-8 when utf8, else AsciiOf each
// byte; trailing blanks of each row cut and trailing blank rows left out.
std::string ScreenText(const ScreenState &screen, bool utf8);
