// Moving the offline entries (board/entry_file.h) of every tagged area of the
// area list (Areas, AreaTagged) into one area of DestAreas, the areas in
// ascending order and each one's entries in file order: each appended to the
// destination data file with the destination's FilePath, nothing else of it
// changed, then out of its own data file. No DOS file is touched. Each area
// is an operation with a plan of its own (plan/operation.h), made from its
// records as its locks found them and never decided again: killed part-way,
// the next start finishes it; a runtime error part-way keeps the entries
// appended so far and takes them out of the source. Keys typed meanwhile are
// dropped at the end.
#pragma once

#include <cstdint>

#include "screens/transfer/move_outcome.h"

// Refuses a destination FilePath that does not fit an entry (FilePathFitsEntry)
// before anything moves, and passes over, with the same-area message, the
// destination among the tagged areas (by number, or an area whose data file
// is the destination's host file). Done once a tagged area was worked on; an
// area not moved ends the move there. DestDataFile is opened (a missing one
// stops the program) and closed; Check is always Passed.
MoveOutcome MoveOfflineRecords(std::uint16_t destConference, std::uint16_t destArea);
// Moves the offline entries of Areas[area] into DestDataFile, which is open,
// each behind its last record as it is then; the area's data file is opened
// (a missing one stops the program) and closed. False, nothing moved and a
// message or note said, while another operation's plan stands or when a lock
// (the plan lock too) is not granted.
bool MoveAreaOfflineRecords(std::uint16_t destConference, std::uint16_t destArea,
                            std::uint16_t area);
