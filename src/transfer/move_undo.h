// What a move stopped part-way does to the two data files, so that each entry
// ends in exactly one of them: the entries already appended to DestDataFile
// leave DataFile. (An append that fails part-way cuts its own partial record,
// AppendFileRecord.) Run by the moves' clean-ups (runtime_error.h) and before
// "MOVE ERROR!!!!!"; its own failures end the program as usual.
#pragma once

#include <cstdint>
#include <vector>

// moved: record numbers of DataFile (from 0, ascending) whose entries are in
// DestDataFile.
void KeepMovedEntriesOnce(const std::vector<std::int64_t> &moved);
