// Pictures of a recorded screen: a test writes what a region must show as rows
// of text the way the operator sees them (UTF-8, box lines and arrows as their
// glyphs) and, where colours matter, as rows of letters, one a cell, each
// letter an attribute by a legend. A region starts at (Column, Row), 1-based;
// with no Width it is as wide as its longest row, with no Height as high as
// its rows. A row shorter than the region is blank to its edge, so a picture
// of the whole screen needs no trailing blanks. In a colour row a blank is
// the legend's blank where the legend has one, and any colour where it has
// none. A failure shows the expected and the actual rows side by side, the
// rows that differ marked, and names the first cell that differs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tui/terminal_script.h"

struct Region {
    int Column = 1, Row = 1;
    int Width = 0, Height = 0; // 0: the picture's own
};
constexpr Region WholeScreen{1, 1, ScreenWidth, ScreenHeight};

using Picture = std::vector<std::string>;
using Legend = std::map<char, std::uint8_t>;

::testing::AssertionResult ShowsPicture(const ScreenSnapshot &s, Region region,
                                        const Picture &rows);
::testing::AssertionResult ShowsColours(const ScreenSnapshot &s, Region region, const Picture &rows,
                                        const Legend &legend);
