// `vfedit add`: the files in the areas' directories that have no entry — the
// regular files with DOS names that `vfedit check` reports unlisted, not the
// directory's lists FILES.BBS and DESCRIPT.ION and not a move's partial
// copies — entered in their areas, in the directory's order, each with the
// entry "Add Offline Files" makes for it (board/offline_entry.h) and, unless
// Describe is off, the description its file carries as F2 reads it.
//
// Safe beside a running board and other editors. An area the screen would
// refuse (a FilePath longer than an entry's, no data file or one that does
// not open for writing, a directory that is not there, a drive not mapped) is
// skipped, and so is one whose data file another program keeps locked for
// longer than the editor waits (LockWaitMilliseconds). The files of an area
// are found and described with no lock held; then, under a lock over the
// data file's end, the names are looked at again in the file as it is and the
// directory read again: a file entered meanwhile is not entered twice, and
// one that changed (identity, size, modification time) or went is left for
// the next run, as is one that would take the data file past the 32767
// entries the board's software counts. The new entries go behind the last
// record as the file is then, all of one area with one stamp.
//
// While a plan of a move or a deletion stands (plan/plan.h), finished or
// not, nothing is added: a move cut short may have renamed files into an
// area whose entries it has still to write. That is looked at first and again
// under each area's lock. A dry run writes nothing and takes no lock.
//
// It needs no terminal and reads each description as F2 does, in the bounded
// child, without a screen to keep. An end signal ends it at once, the child
// with it: the entries of the areas appended before stay, and those of the
// area being appended go in whole or not at all (host/end_signals.h).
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
// lock is asked for, Appended behind each entry appended. The board may then
// write what a running board writes.
enum class AddStep { Found, Described, Appended };
#ifdef VFEDIT_FAULT_SEAM
extern void (*AddStepHook)(AddStep step, std::uint16_t conference, std::uint16_t area);
#endif
