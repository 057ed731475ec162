/*
 * Holds found files as rows of text in a virtual string table and lays each row out as one line.
 * CreateOfflineTable has to come first, since the row functions work on the shared OfflineTable.
 * The tag is a text column like the others, and toggling, testing and laying out a row all go by
 * it.
 */
#include "board/offline_table.h"

#include "base/byte_figures.h"
#include "board/data_file.h"

StringTable *OfflineTable = nullptr;

namespace {

// The longest 8.3 name: 8 characters, the dot and 3 more.
constexpr std::size_t NameWidth = 12;

} // namespace

void CreateOfflineTable() {
    CreateStringTable(OfflineTable, OfflineTableRows, OfflineTableColumns, 256,
                      OfflineTableSwapFile, FreeHeap() - 1000);
}

void DisposeOfflineTable() {
    DisposeStringTable(OfflineTable, true);
}

void SetOfflineRow(std::uint16_t row, const SearchRec &found) {
    SetTableText(OfflineTable, row, OfflineColumnName, found.Name);
    SetTableText(OfflineTable, row, OfflineColumnSize, std::to_string(found.Size));
    SetTableText(OfflineTable, row, OfflineColumnTag, "FALSE");
    SetTableText(OfflineTable, row, OfflineColumnDate, DateText(found.Time));
}

bool OfflineRowTagged(std::uint16_t row) {
    return GetTableText(OfflineTable, row, OfflineColumnTag) == "TRUE";
}

void ToggleOfflineTag(std::uint16_t row) {
    // Text other than exactly "TRUE" counts as untagged and so becomes "TRUE".
    SetTableText(OfflineTable, row, OfflineColumnTag, OfflineRowTagged(row) ? "FALSE" : "TRUE");
}

std::string OfflineRowText(std::uint16_t row) {
    std::string date = GetTableText(OfflineTable, row, OfflineColumnDate);
    std::string size = SizeColumnText(GetTableText(OfflineTable, row, OfflineColumnSize));
    std::string name = GetTableText(OfflineTable, row, OfflineColumnName);
    const bool tagged = OfflineRowTagged(row);
    // This only pads; a longer name stays whole and pushes the size and date to the right.
    if (name.size() < NameWidth) name.resize(NameWidth, ' ');
    // Tagged or not, two characters stand at each end, so tagging a row does not shift its
    // columns.
    std::string text = tagged ? "[ " : "  ";
    text += name;
    text += ' ';
    text += size;
    text += ' ';
    text += date;
    text += tagged ? " ]" : "  ";
    return text;
}
