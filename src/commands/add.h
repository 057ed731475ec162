// `vfedit add`: the files in the areas' directories that have no entry — the
// regular files with DOS names that `vfedit check` reports unlisted, not the
// directory's lists FILES.BBS and DESCRIPT.ION and not a move's partial
// copies — entered in their areas, in the directory's order, each with the
// entry "Add Offline Files" makes for it (board/offline_entry.h), the fields
// the options fill, and, unless Describe is off, the description its file
// carries as F2 reads it, the directory's lists read once for the area.
//
// Only what the board can serve and what has stopped changing: an area whose
// paths the board could not use is skipped (add_areas.h); a file that no
// entry could name as it is (board/offline_lookups.h), one changed within the
// quiet age (MinAgeSeconds, by the host's clock) and one excluded is left;
// every one of them has its line.
//
// Safe beside a running board and other editors. The files of an area are
// found and described with no lock held; then, under a lock over the data
// file's end, every name is looked up again in the file as it is and the
// directory read again: a file entered meanwhile, one that changed (identity,
// size, modification time) or went, and one that would take the data file
// past the 32767 entries the board's software counts are left. The new
// entries go behind the last record as the file is then, all of one area with
// one stamp and in one write, all or none; an area whose data file another
// program keeps locked is skipped. A dry run takes no lock and writes nothing,
// and decides every file as the run does.
//
// While a plan of a move or a deletion stands (plan/plan.h), finished or
// not, nothing is added: a move cut short may have renamed files into an
// area whose entries it has still to write. That is looked at first and again
// under each area's lock.
//
// An end signal ends it at once, the reading child with it: the entries of
// the areas appended before stay, and those of the area being appended go in
// whole, and said, or not at all (host/end_signals.h). A report that cannot
// be written (a closed pipe, a full disk) ends it once that area is whole.
//
// It never changes an existing entry, never moves or erases a file, and
// writes nothing but the data files it appends to. The board directory is
// the current directory and has passed the start-up checks (the caller's).
// A runtime error is a line on standard error and its number the exit status.
#pragma once

#include <cstdint>

#include "commands/options.h"

// 0 when everything found was added (or there was nothing to add), 1 when
// an area was skipped or a file left, 2 when a plan stands or the report
// could not be written.
int RunAddCommand(const AddOptions &options);

// Test builds only: called, when set, at each step of an area that has files to
// add: Found once they are found (none described yet), Described before the
// lock is asked for, Appended once for each entry appended, as it is said.
// The board may then write what a running board writes.
enum class AddStep { Found, Described, Appended };
#ifdef VFEDIT_FAULT_SEAM
extern void (*AddStepHook)(AddStep step, std::uint16_t conference, std::uint16_t area);
#endif
