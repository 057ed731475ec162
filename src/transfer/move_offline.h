// Moving the offline entries — those whose DOS file (FilePath followed by
// DosName) does not open for reading and writing: missing, read-only or locked
// — of every tagged area of the area list (Areas, AreaTagged) into one area of
// DestAreas. Each is appended to the destination data file with the
// destination's FilePath, nothing else changed, the areas in ascending order
// and the entries in file order; then it leaves its own data file. No DOS file
// is touched. The tagged areas are finished one after the other.
//
// The entries that leave a source are exactly those its first pass appended to
// the destination (remembered by number), so an entry whose file appears or
// vanishes meanwhile is neither lost nor doubled. A runtime error during the
// first pass removes the area's entries appended so far from the source first,
// so each entry ends in exactly one data file unless the data files themselves
// keep failing.
#pragma once

#include <cstdint>

// Refuses a destination FilePath of more than 50 characters before anything
// moves, and skips among the tagged areas the destination area itself and any
// area whose data file is the destination's under another spelling (one host
// file), each with the same-area message; the later tagged areas still move.
// Sets moveDone once a tagged area has been worked on.
void MoveOfflineRecords(std::uint16_t destConference, std::uint16_t destArea, bool &moveDone);
// Moves the offline entries of Areas[area] into DestDataFile, which is open;
// each is appended behind its last record as it is then.
void MoveAreaOfflineRecords(std::uint16_t destArea, std::uint16_t area);
