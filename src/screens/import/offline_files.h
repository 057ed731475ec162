// The offline screen: the DOS files of an area's directory that have no entry
// in its data file, in a pick list where Tab tags them; Ins gives each tagged
// file a new entry through the record editor, Esc leaves adding nothing.
// DataFile is open and OfflineTable (offline_table.h) exists while it runs;
// every return closes and disposes them, the swap file included. An area it
// cannot work on (a FilePath over an entry's 50 characters, no data file) is
// said at row 10, and one without offline files "No Files in Area" at row 8;
// a key brings the area list back, nothing opened or made. A pick that cannot
// be shown stops the program.
#pragma once

#include <cstdint>
#include <string>

// SearchPath is the area's FilePath followed by "\*.*"; area counts from 1 in Areas.
void AddOfflineFiles(const std::string &searchPath, std::uint16_t area);

// One new entry behind the last of DataFile for every tagged row of
// OfflineTable (rows 1 to FileCount), each edited first: DosName, the area's
// FilePath and the size (at most 2147483647) filled in, both stamps today's
// date, read once, with the time read for that entry, every other byte 0. An
// entry whose form ends with FormQuit is not written. Each goes behind the
// last entry as the file is then, the board's too, its name looked up again
// under the lock (AppendNewEntryUnderLock): one entered meanwhile is not
// appended, and the note "Already Entered Meanwhile: NAME" says so before the
// next form; a data file in use is said and the entry's form shown again.
void AppendTaggedOfflineFiles(std::uint16_t area);
