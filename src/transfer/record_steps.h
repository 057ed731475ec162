// The steps of a plan (plan.h) on its data files, each small and on its own;
// like the steps on DOS files (file_steps.h) each looks at the file first, so
// that running it again once it is done changes nothing. Failures of the file
// operations end the program through the runtime error.
#pragma once

#include <cstddef>

#include "transfer/plan.h"

// How many of a move's entries the destination holds behind its length at
// the start, in the plan's order, each told by its entry (IsSameEntry), so
// that one the board rewrote since is still counted; records another
// program appended among them are passed over, and stay. False when the
// destination is shorter than it was at the start.
bool CountRecorded(DosFile &dest, const Plan &plan, std::size_t &recorded);
// The entry appended to the destination, as it goes there.
void RecordEntry(DosFile &dest, const Plan &plan, const PlannedEntry &entry);
// A partial record left behind the last whole one by a write cut short.
void CutPartialRecord(DosFile &file);
// The plan's entries out of the source, the removal carried on from where it
// stands; false, with nothing changed, when the source holds what the removal
// cannot explain. Records appended behind the plan's count meanwhile join the
// plan (its count and digests, written over the one on the disk) before the
// first of them moves, so that the finishing after a kill explains them too.
bool RemoveFromSource(DosFile &source, Plan &plan);
// Where the removal stands: done, when the source is cut to its end state
// (what stands behind it now was appended since).
bool LookAtSource(DosFile &source, const Plan &plan, bool &done);
