// Removing the tagged entries ("TRUE" exactly in FileTable) of the open file
// list from DataFile, for the file list's Del, and with eraseDosFiles their
// DOS files. The deletion is an operation with a plan (plan/operation.h): the
// entries leave in one pass that keeps every other record of the file, listed
// or not, the file is flushed, and only then do the DOS files go, so an entry
// never names an erased file. A DOS file that does not open is said
// " Not Found." and its entry goes all the same. Stopped part-way by a
// runtime error, the deletion is carried to its end before the program ends;
// killed, at the next start.
#pragma once

#include <cstdint>
#include <vector>

#include "board/file_table.h"

// Passed once done (FileCount less the entries removed, FileTable as it was
// for the caller to build anew, the keys typed meanwhile dropped), and while
// another operation's plan stands (refused with its message, nothing gone).
// InUse or Changed, nothing gone and its note said, when a lock is not granted
// (the plan lock: AnotherOperationNote) or a tagged row's record changed.
ListCheck DeleteTaggedEntries(bool eraseDosFiles);
// The same for rows (ascending) whose tags were read before.
ListCheck DeleteEntries(const std::vector<std::uint16_t> &rows, bool eraseDosFiles);
