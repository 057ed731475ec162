// Removing the tagged entries of the open file list from DataFile, for the
// file list's Del and for a move once its files and entries are in the
// destination. The tags are those of FileTable, "TRUE" exactly.
//
// The deletion is a plan (plan.h) run at once (run_plan.h): every tagged
// record leaves the data file in one pass that keeps every other record of
// the file, listed or not, and the file is flushed; then, when asked for, the
// DOS files are erased, the rows visited from the last to the first for the
// console lines. An entry thus never names an erased file. FileCount drops
// by the number of records removed. FileTable is left as it was, so the
// caller builds the list anew. Keys typed while it ran are dropped.
//
// With eraseDosFiles, each tagged entry's DOS file that opens for reading and
// writing when the deletion starts is erased; one that does not is reported
// " Not Found." and its entry goes all the same. A deletion stopped part-way
// by a runtime error is carried on to its end before the program ends, and
// one killed part-way at the next start. While another operation's plan
// stands, the deletion is refused with a message and nothing goes; while
// another editor's operation holds the plan lock (plan.h), it gives
// AnotherOperationNote, nothing goes, and the result is InUse.
//
// Beside a running board: the data file is locked from the first tagged
// row's record on (LockRecordsFrom) for the whole run, and under the lock the
// records are read again and compared with the rows (RowsAsLoaded). A lock
// not granted gives DataFileInUseNote, a row whose record changed
// DataFileChangedNote; either way nothing goes, and the result tells the
// caller (ListCheck). Records appended behind the rows meanwhile stay, behind
// the survivors.
#pragma once

#include <cstdint>
#include <vector>

#include "board/file_table.h"

ListCheck DeleteTaggedEntries(bool eraseDosFiles);
// The same for rows (ascending) whose tags were read before.
ListCheck DeleteEntries(const std::vector<std::uint16_t> &rows, bool eraseDosFiles);
