// The search for offline files: every entry of the directory that a search
// path names, with attribute mask 63 (every kind of entry), whose name has no
// entry in DataFile goes into OfflineTable as the next row.
//
// The DOS names of DataFile's entries are read once, before the search, into
// a set of names upper-cased as the board folds them (UpCaseName), so each
// entry costs one look-up instead of a pass over the data file. The table
// ends at its 2000th row: the search stops there and later entries are not
// offered. Read errors of DataFile end the program through the runtime error.
#pragma once

#include <string>
#include <string_view>

#include "dos/files.h"

// Reads the DOS names of file's entries, from record 0 to its end, into the
// set EntryExists answers from; the file is left at its end.
void LoadEntryNames(DosFile &file);
void ForgetEntryNames();
// True when a loaded entry has that DOS name, both upper-cased by UpCaseName.
bool EntryExists(std::string_view foundName);

// Files of an area's directory that no entry stands for, left out by check's
// unlisted and by add: the directory's own lists of descriptions, FILES.BBS
// and DESCRIPT.ION, and the partial copies a move writes before they take
// their names (TemporaryName, transfer/plan.h); names in any case.
bool IsDirectoryListName(const std::string &dosName);
bool IsPartialCopyName(const std::string &dosName);

// Loads DataFile's names, then fills OfflineTable from row 1, writing
// "Searching For: " and each entry's name at column 12, row 10 as it goes.
// Afterwards FileCount is the next free row (1 when nothing was offered).
// OfflineTable must exist and DataFile be open.
void SearchOfflineFiles(std::string_view searchPath);
