// The file list of one area: every entry of its data file as a row, in one of
// three views (date, disks, size), with the drive's free space, the number of
// entries and the size of the tagged ones. From it entries are edited (Enter),
// tagged (Tab), deleted (Del) and moved (Ins); "[" changes the view. DataFile is
// open and FileTable exists while the list is shown; after a deletion or a move
// the list is built anew from the data file. A deletion or move that another
// program stopped (ListCheck) leaves the list as it was when a lock was not
// granted, and reads it again (ReadFileListAgain) when a row's record changed;
// so does an edit that finds a record changed, before a form opens on its row
// or when the entry is written back (EditEntries).
#pragma once

#include <cstdint>
#include <string>

extern std::uint16_t ListMode; // 0 date, 1 disks, 2 size; kept from one list to the next
extern std::int16_t TagCount;  // tagged rows
extern std::int64_t TagSize;   // sum of the tagged rows' sizes

void FileList(std::uint16_t area);
std::string FileRowText(std::uint16_t item);
// While a list is shown: builds it anew from the data file as another
// program left it, each tag kept on the entry it was set on: on a row whose
// record is the tagged row's as loaded (rows of one record in the order they
// were loaded in), else on one that holds its entry (IsSameEntry, by
// FileRowEntryDigests: a download rewrote other fields) and whose record is
// no row's as loaded; one row per tag. A tag whose entry is gone is dropped,
// and so is one whose entry more such rows hold than tags were set on it
// (entries alike). TagCount and TagSize are those of the rows tagged now. False when
// the data file is gone or has no entry any more (said as a loading says it,
// after a key): the list is then closed and must be left.
bool ReadFileListAgain();
