// The file list of one area: the entries of its data file as rows (the first
// 2000), in the date, disks or size view, with the drive's free space, the
// number of rows and the size of the tagged ones. Enter edits, Tab tags, Del
// deletes, Ins moves, "[" changes the view. DataFile is open and FileTable
// exists while the list is shown; after a deletion or a move the list is built
// anew from the data file. An operation another program stopped (ListCheck)
// leaves the list as it was when a lock was not granted, and reads it again
// (ReadFileListAgain) when a row's record changed, as an edit that finds a
// record changed does (EditEntries).
#pragma once

#include <cstdint>
#include <string>

extern std::uint16_t ListMode; // 0 date, 1 disks, 2 size; kept from one list to the next
extern std::int16_t TagCount;  // tagged rows
extern std::int64_t TagSize;   // sum of the tagged rows' sizes

// Shows the list of Areas[area] until Esc or "." (or until it is gone, read
// again); a data file missing or empty is said instead, after a key. DataFile
// is closed and FileTable gone once it returns.
void FileList(std::uint16_t area);
// FileTable's row item as the view in ListMode shows it; a tagged row in
// brackets, in the pick's alternate colours.
std::string FileRowText(std::uint16_t item);
// While a list is shown: builds it anew from the data file as another
// program left it, each tag on the entry it was set on, one row per tag: a
// row whose record is the tagged row's as loaded, else one that holds its
// entry with its counters rewritten (IsSameEntry) and stands for no row as loaded. A tag whose
// entry is gone, or more rows hold than it was set on, is dropped; TagCount
// and TagSize follow. False when the data file is gone or empty (said after a
// key): the list is closed and must be left.
bool ReadFileListAgain();
