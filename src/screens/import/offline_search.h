// The search for offline files: every entry of the directory that a search
// path names, with attribute mask 63 (every kind of entry), whose name has no
// entry in DataFile goes into OfflineTable as the next row — but a DOS device
// name (dos/find.h), which under DOS reaches the device, and a link to
// something off the mapped drives (dos/listing.h), which the board could not
// serve as a file of its own.
//
// The DOS names of DataFile's entries are read once, before the search
// (board/offline_lookups.h). The table ends at its 2000th row: the search
// stops there and later entries are not offered.
#pragma once

#include <string_view>

// Loads DataFile's names, then fills OfflineTable from row 1, writing
// "Searching For: " and each entry's name at column 12, row 10 as it goes.
// Afterwards FileCount is the next free row (1 when nothing was offered).
// OfflineTable must exist and DataFile be open.
void SearchOfflineFiles(std::string_view searchPath);
