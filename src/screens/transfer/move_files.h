// Moving the tagged files of the open file list (DataFile, its FileTable tags
// and FileCount; SourceConference and SourceArea name it) to an area of
// DestAreas: each DOS file with its entry, whose FilePath becomes the
// destination's and nothing else of it changes. The move is an operation with
// a plan (plan/operation.h): killed part-way, the next start finishes it;
// stopped part-way ("MOVE ERROR!!!!!" or a runtime error), it takes back the
// file in progress and finishes the files already moved, so each entry ends
// in one data file and names the directory that holds its file whole. A move
// never replaces a file. A refusal is said, and a key waited for, before
// anything moves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/file_record.h"
#include "screens/transfer/move_outcome.h"

// Refuses the source area itself (by number, or an area whose data file is
// the source's host file), a destination FilePath that does not fit an entry
// (FilePathFitsEntry), tagged rows whose records another program changed
// (Check Changed) and a destination that fails CheckDestination; then moves
// (MoveTaggedRecords). Done once moved: FileCount less the entries moved, the
// keys typed meanwhile dropped, DestDataFile closed.
MoveOutcome MoveTaggedFiles(std::uint16_t destConference, std::uint16_t destArea);
// True when the destination directory is there (on a drive that is) and the
// board's user may write it, every tagged file that opens may be taken out of
// its directory by that user (unmovable, when given, names the first that
// may not), no tagged file is already in the destination, no two tagged
// files go to one name there (DosNames equal as DOS compares them,
// UpCaseName; each such name has one line), and the filesystem of the
// destination directory (its drive root's, or another disk's mounted or
// linked there) has the space for the files to be copied (each file's size +
// 1; 64-bit, equal passes); the free space shown is that filesystem's. A
// source that does not open counts for none of it. destFileExists tells the
// namesake refusal from the others. tagged: the tagged rows' records, read
// again (ReadRowsAsLoaded).
bool CheckDestination(std::uint16_t destArea, const std::vector<FileRecord> &tagged,
                      bool &destFileExists, std::string *unmovable = nullptr);
// Opens the destination data file (a missing one stops the program with
// "Conference has no Data File Associated with it. ") and moves every tagged
// file with its entry: Done, the file left open for the caller to close. Not
// done, nothing moved and the file closed, while another operation's plan
// stands (refused with its message, Check Passed), or with its note when a
// lock is not granted or a tagged row's record changed (InUse, Changed). The
// locks are held from the rows' re-check until the moved entries are out of
// the source, never while a key is waited for.
MoveOutcome MoveTaggedRecords(std::uint16_t destConference, std::uint16_t destArea);
