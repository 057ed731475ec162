// The steps of a plan (plan.h) on its data files, each small and on its own.
// A run that took every step so far in the process that wrote the plan knows
// where it stands and looks at nothing; the finishing after a kill looks at
// the files first (removal_point.h for the source), so that running a step
// again once it is done changes nothing. Failures of the file operations end
// the program through the runtime error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/removal_point.h"
#include "plan/plan.h"

// How many of a move's entries the destination holds behind its length at
// the start, in the plan's order, each told by its entry (IsSameEntry: every
// byte but the counters), so that one the board rewrote since is still counted; records another
// program appended among them are passed over, and stay. places: the record
// of each one counted. False when the destination is shorter than it was at
// the start, or ends in a partial record that the plan's appends cannot have
// left (they are whole; only one standing there at the start, with nothing
// appended since, is its own).
bool CountRecorded(DosFile &dest, const Plan &plan, std::size_t &recorded,
                   std::vector<std::int64_t> &places);
// The entry appended to the destination, as it goes there: the source's
// record at the entry's place as it is now, when it still holds the entry
// (a download the board counted since), else the plan's; with the
// destination's FilePath. The source's place is the planned one: its
// entries leave it only once every one is appended. False, nothing of the
// entry appended, when giveUpWhenFull and the destination's disk is full.
bool RecordEntry(DosFile &source, DosFile &dest, const Plan &plan, const PlannedEntry &entry,
                 bool giveUpWhenFull = false);
// A partial record left behind the last whole one by a write cut short.
void CutPartialRecord(DosFile &file);

// Where the finishing finds the source's removal, and for a move whether the
// entries standing both in the source and in the destination can be told:
// Found, or what keeps the plan. Changes nothing.
struct SourceLook {
    RemovalFound Found = RemovalFound::Found;
    RemovalPoint Point;
    std::string Problem; // what the operator must look at, when not Found
};
void LookAtSource(DosFile &source, DosFile &dest, const Plan &plan, SourceLook &look);
// The point of a removal not begun, for a run that knows it: false when the
// source is shorter than the plan's count (another program cut it), or, for
// a move, when a place from the first planned record on no longer holds the
// entry it held (a program that takes no locks removed a record meanwhile).
bool RemovalNotBegun(DosFile &source, const Plan &plan, RemovalPoint &point);
// For a move: a download the board counted on an entry's source record while
// it stood in both data files is carried to its destination record (written
// there with the destination's FilePath), the destination then flushed.
// False when giveUpWhenFull and the destination's disk is full: what was
// carried is whole records, flushed or not.
bool CarryRewritesToDest(DosFile &source, DosFile &dest, const Plan &plan,
                         const RemovalPoint &point, bool giveUpWhenFull = false);
// The plan's entries out of the source, the removal carried on from point.
// Records appended behind the plan's count meanwhile join the plan (its
// count and digests, written over the one on the disk) before the first of
// them moves, so that the finishing after a kill explains them too. When
// giveUpWhenFull, a full disk stops the removal where a kill would stop it,
// its records whole: Stopped when that plan found no room (the plan on the
// disk and in memory as it was, or the new one on both once it stands),
// DiskFull when the source's own writes did.
RemovalEnd RemoveFromSource(DosFile &source, Plan &plan, const RemovalPoint &point,
                            bool giveUpWhenFull = false);
