// OfflineTable: the rows of the offline screen, one per directory entry that
// has no entry in the area's data file, in the order of the directory search,
// in a virtual string table of 2000 rows and 4 columns with the swap file
// "newfiler.vxa". It exists, with its swap file, while the offline screen
// runs. A row's tag is the text "TRUE" in its tag column, compared exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/find.h"
#include "dos/string_table.h"

constexpr std::string_view OfflineTableSwapFile = "newfiler.vxa";

constexpr std::uint16_t OfflineTableRows = 2000;

enum : std::uint16_t {
    OfflineColumnName = 0, // the name as the directory search gives it
    OfflineColumnSize = 1, // the host's size in decimal, wider than 32 bits if need be
    OfflineColumnTag = 2,  // "TRUE" or "FALSE"
    OfflineColumnDate = 3, // DateText of the entry's time stamp
    OfflineTableColumns = 4,
};

extern StringTable *OfflineTable;

void CreateOfflineTable();
void DisposeOfflineTable(); // erases the swap file
// Row of a found entry, untagged.
void SetOfflineRow(std::uint16_t row, const SearchRec &found);
bool OfflineRowTagged(std::uint16_t row);
void ToggleOfflineTag(std::uint16_t row);

// The pick's row text: date, size and name framed by "[ " and " ]" when tagged.
// 35 characters, the window's inner width, unless the size has eight or nine
// digits; the pick cuts such a row. Ten digits and more are scaled into the
// size's seven places (SizeColumnText).
std::string OfflineRowText(std::uint16_t row);
