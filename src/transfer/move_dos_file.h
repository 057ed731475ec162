// One DOS file moved into another directory, in steps that a stop can undo.
// Names are full DOS names (a directory path directly followed by the DosName).
// On one drive — the first characters of the two names equal as bytes, so "c"
// and "C" are two drives — the file is renamed. Across drives it is copied
// into a new target, shown as 8192-byte blocks, and flushed to the disk; its source
// stays until the caller has recorded the file's new entry and calls
// FinishDosFileMove. Until then UndoDosFileMove puts things back: a renamed
// file gets its old name, a partial or whole copy is erased. Progress is shown
// on row 10 ("Moving File: " and the name, then "FAT Move]" or the kilobytes
// copied so far and "k]").
#pragma once

#include <string>

// False only when the target cannot be created — something already stands
// under its name, or its directory is missing. A source that does not open
// for reading and writing is left alone and the result is true: its entry
// still moves. Failures of the file operations end the program through the
// runtime error.
bool MoveDosFile(const std::string &source, const std::string &target,
                 const std::string &displayName);
// The file's new entry is written: a copy's source is erased.
void FinishDosFileMove();
// The file's new entry is not written: the move of the file is taken back.
void UndoDosFileMove();
