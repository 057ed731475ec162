/*
 * Takes entries already appended elsewhere out of the source data file.
 */
#include "transfer/move_undo.h"

#include "filebase/data_file.h"

void KeepMovedEntriesOnce(const std::vector<std::int64_t> &moved) {
    RemoveRecords(DataFile, moved);
}
