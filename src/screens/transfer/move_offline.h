// Moving the offline entries — those whose DOS file (FilePath followed by
// DosName) does not open for reading and writing: missing, read-only or locked
// — of every tagged area of the area list (Areas, AreaTagged) into one area of
// DestAreas. Each is appended to the destination data file with the
// destination's FilePath, nothing else changed, the areas in ascending order
// and the entries in file order; then it leaves its own data file. No DOS file
// is touched. The tagged areas are finished one after the other.
//
// Each area is a plan of its own (plan.h), written once its offline entries
// are known and run at once (run_plan.h): its entries appended, the
// destination flushed, then those entries — exactly those, remembered by
// number, so an entry whose file appears or vanishes meanwhile is neither lost
// nor doubled — out of its data file. A move killed part-way is finished from
// its plan at the next start. A runtime error part-way keeps the entries
// appended so far and takes them out of the source, so each entry ends in
// exactly one data file. Keys typed while it ran are dropped at its end.
//
// Beside a running board: each area's data file is locked whole and the
// destination from its end on, from before the area's records are read
// until its moved entries are out of it; records appended to either
// meanwhile stay. A lock not granted gives DataFileInUseNote, the plan lock
// (plan.h) held by another editor's operation AnotherOperationNote, and that
// area and the ones after it are not moved.

#include <cstdint>

#include "screens/transfer/move_outcome.h"

// Refuses a destination FilePath of more than 50 characters before anything
// moves, and skips among the tagged areas the destination area itself and any
// area whose data file is the destination's under another spelling (one host
// file), each with the same-area message; the later tagged areas still move.
// Done once a tagged area has been worked on.
MoveOutcome MoveOfflineRecords(std::uint16_t destConference, std::uint16_t destArea);
// Moves the offline entries of Areas[area] into DestDataFile, which is open;
// each is appended behind its last record as it is then. False, with nothing
// moved, when another operation's plan stands or a lock (the plan lock too)
// is not granted (said with a message): the areas after it are not moved
// either.
bool MoveAreaOfflineRecords(std::uint16_t destConference, std::uint16_t destArea,
                            std::uint16_t area);
