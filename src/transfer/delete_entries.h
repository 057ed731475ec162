// Removing the tagged entries of the open file list from DataFile, for the
// file list's Del and for a move once its files and entries are in the
// destination. The tags are those of FileTable, "TRUE" exactly.
//
// The rows are visited from the last to the first for the console lines (and
// the erasures, when asked for); then every tagged record leaves the data file
// in one pass of RemoveRecords, which keeps every other record of the file,
// listed or not. FileCount drops by the number of records removed. FileTable
// is left as it was, so the caller builds the list anew.
//
// With eraseDosFiles, each tagged entry's DOS file that opens for reading and
// writing is erased; one that does not is reported " Not Found." and its entry
// goes all the same. A runtime error part-way removes the entries of the rows
// already visited first, so no entry stays behind for a file this deletion
// erased; the entry whose file could not be erased stays.
#pragma once

#include <cstdint>
#include <vector>

void DeleteTaggedEntries(bool eraseDosFiles);
// The same for rows (ascending) whose tags were read before: a move removes
// the rows it moved without reading FileTable again.
void DeleteEntries(const std::vector<std::uint16_t> &rows, bool eraseDosFiles);
