/*
 * Compares a region of a recorded screen with a drawn one, once for characters and once for
 * colours. Both checks go the same way: Resolve turns the picture into a full grid of cells and
 * settles the region, Begin sizes a Comparison to it, the loops fill in both sides and note
 * differences, and Report turns the result into success or a printed table. A picture that cannot
 * be resolved fails with its own message before any cell is compared.
 */
#include "support/picture.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "base/cp437.h"

namespace {

// A region as it is compared: rows of cells, each shown as one glyph.
struct Comparison {
    Region Place;
    std::vector<std::vector<std::string>> Expected, Actual;
    std::vector<bool> RowDiffers;
    int FirstColumn = 0, FirstRow = 0; // the first cell that differs; 0: none
};

std::string Hex(std::uint8_t attr) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", attr);
    return text;
}

// The picture's rows as CP437 cells, and the region they fill on the screen.
bool Resolve(const Picture &rows, Region &region, std::vector<std::string> &cells,
             std::string &fault) {
    int widest = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::string row;
        // Converted before measuring, because a box line takes several bytes in UTF-8 but one in
        // CP437, and size() must count cells.
        if (!Utf8ToCp437(rows[k], row)) {
            fault = "picture row " + std::to_string(k + 1) + " has a glyph with no CP437 form";
            return false;
        }
        widest = std::max(widest, static_cast<int>(row.size()));
        cells.push_back(row);
    }
    // The region is the caller's variable, so the sizes filled in here are the ones its loops run
    // over.
    if (region.Width == 0) region.Width = widest;
    if (region.Height == 0) region.Height = static_cast<int>(rows.size());
    // Must come before the padding below, where resize would silently cut a row that is too long.
    if (widest > region.Width || static_cast<int>(rows.size()) > region.Height) {
        fault = "the picture is larger than its region";
        return false;
    }
    // The first cell belongs to the width, hence the - 1: column 5 with width 3 ends at column 7.
    if (region.Column < 1 || region.Row < 1 || region.Column + region.Width - 1 > ScreenWidth ||
        region.Row + region.Height - 1 > ScreenHeight) {
        fault = "the region runs off the screen";
        return false;
    }
    // From here on there are Height rows of Width cells, so the callers can index without
    // checking.
    for (std::string &row : cells)
        row.resize(static_cast<std::size_t>(region.Width), ' ');
    cells.resize(static_cast<std::size_t>(region.Height), std::string(region.Width, ' '));
    return true;
}

// x and y count from 0 within the region, Region from 1 on the screen, and Cells from 0 with the
// row first.
const Cell &CellAt(const ScreenSnapshot &s, const Region &region, int x, int y) {
    return s.Cells[region.Row - 1 + y][region.Column - 1 + x];
}

void NoteDifference(Comparison &c, int x, int y) {
    c.RowDiffers[static_cast<std::size_t>(y)] = true;
    // Screen rows start at 1, so 0 can mean that nothing differs yet. The callers go row by row,
    // which makes the first one noted the first in reading order.
    if (c.FirstRow == 0) {
        c.FirstColumn = c.Place.Column + x;
        c.FirstRow = c.Place.Row + y;
    }
}

// Cells are strings, as one glyph may take several bytes.
std::string Joined(const std::vector<std::string> &cells) {
    std::string text;
    for (const std::string &cell : cells)
        text += cell;
    return text;
}

::testing::AssertionResult Report(const Comparison &c, const std::string &what,
                                  const std::string &more = "") {
    if (c.FirstRow == 0) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    // Back from screen positions to indexes in the grids.
    const std::size_t x = static_cast<std::size_t>(c.FirstColumn - c.Place.Column);
    const std::size_t y = static_cast<std::size_t>(c.FirstRow - c.Place.Row);
    failure << what << " differ first at (" << c.FirstColumn << ", " << c.FirstRow
            << "): expected \"" << c.Expected[y][x] << "\", shown \"" << c.Actual[y][x] << "\"\n"
            << more << "row  expected" << std::string(static_cast<std::size_t>(c.Place.Width), ' ')
            << "actual\n";
    for (std::size_t k = 0; k < c.Expected.size(); ++k) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d", c.Place.Row + static_cast<int>(k));
        // A star marks a row that differs; the number is the row on the screen, not in the
        // picture.
        failure << (c.RowDiffers[k] ? "*" : " ") << number << " |" << Joined(c.Expected[k])
                << "|  |" << Joined(c.Actual[k]) << "|\n";
    }
    return failure;
}

Comparison Begin(const Region &region) {
    Comparison c;
    c.Place = region;
    const auto rows = static_cast<std::size_t>(region.Height);
    const auto columns = static_cast<std::size_t>(region.Width);
    c.Expected.assign(rows, std::vector<std::string>(columns));
    c.Actual.assign(rows, std::vector<std::string>(columns));
    c.RowDiffers.assign(rows, false);
    return c;
}

} // namespace

::testing::AssertionResult ShowsPicture(const ScreenSnapshot &s, Region region,
                                        const Picture &rows) {
    std::vector<std::string> cells;
    std::string fault;
    if (!Resolve(rows, region, cells, fault)) return ::testing::AssertionFailure() << fault;
    Comparison c = Begin(region);
    for (int y = 0; y < region.Height; ++y)
        for (int x = 0; x < region.Width; ++x) {
            const char expected = cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const std::uint8_t shown = CellAt(s, region, x, y).Char;
            c.Expected[y][x] = Cp437ToUtf8(std::string(1, expected));
            c.Actual[y][x] = Cp437ToUtf8(std::string(1, static_cast<char>(shown)));
            // Compared unsigned, because char may be signed: the byte 0xC4 would be -60 on one
            // side and 196 on the other.
            if (static_cast<std::uint8_t>(expected) != shown) NoteDifference(c, x, y);
        }
    return Report(c, "texts");
}

::testing::AssertionResult ShowsColours(const ScreenSnapshot &s, Region region, const Picture &rows,
                                        const Legend &legend) {
    std::vector<std::string> cells;
    std::string fault;
    if (!Resolve(rows, region, cells, fault)) return ::testing::AssertionFailure() << fault;
    Comparison c = Begin(region);
    // Shown attributes that no letter stands for, each listed once in the failure.
    std::set<std::uint8_t> unnamed;
    for (int y = 0; y < region.Height; ++y)
        for (int x = 0; x < region.Width; ++x) {
            const char letter = cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const std::uint8_t shown = CellAt(s, region, x, y).Attr;
            const auto named = legend.find(letter);
            // A letter without a colour is a mistake in the picture, so it fails at once, whatever
            // the screen shows. A blank may be missing from the legend.
            if (named == legend.end() && letter != ' ')
                return ::testing::AssertionFailure() << "colour row " << y + 1 << " has '" << letter
                                                     << "', which the legend lacks";
            // The shown colour by the expected cell's letter where it is that colour,
            // else by the first letter the legend gives it.
            std::string name = "?";
            // Two letters may share an attribute. With a and b both 7, an expected b shown as 7
            // must print as b, where a search alone would find a and make an equal cell look
            // different.
            if (named != legend.end() && named->second == shown)
                name = std::string(1, letter);
            else
                for (const auto &[other, attr] : legend)
                    if (attr == shown) {
                        name = std::string(1, other);
                        break;
                    }
            if (name == "?") unnamed.insert(shown);
            c.Expected[y][x] = std::string(1, letter);
            c.Actual[y][x] = name;
            // A blank that the legend lacks never counts as a difference, though the colour shown
            // there is still printed.
            if (named != legend.end() && named->second != shown) NoteDifference(c, x, y);
        }
    std::string more = "legend:";
    for (const auto &[letter, attr] : legend)
        more += std::string(" '") + letter + "' " + Hex(attr);
    if (!unnamed.empty()) {
        more += "; '?' stands for";
        for (std::uint8_t attr : unnamed)
            more += " " + Hex(attr);
    }
    return Report(c, "colours", more + "\n");
}
