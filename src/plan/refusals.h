// The moves and deletions refused before anything moves or goes, and their
// messages. Each message stands at rows 10 and 11 over the screen at hand,
// waits for a key, then wipes its second row; a move refused so is not done,
// and the destination pick is shown again.
#pragma once

// The destination is the source conference and area itself.
void RefuseSameArea();

// The destination's FilePath does not fit an entry's (FilePathFitsEntry):
// it could not name the directory that holds the moved files.
void RefuseLongDestPath();

// Another operation's plan stands, not finished, its lock free (plan.h):
// nothing more moves or goes until the next start has finished it, which the
// refusal says where the plan, read as it stands (changing nothing), can be
// finished, or else the remedy: the board set right by hand, then the plan
// removed.
void RefuseWhilePlanStands();

// Asked at Del and Ins, before any question or pick: false, with the
// refusal shown over a cleared screen, while one of the plan's names holds
// something that is not a regular file (StrayPlanFile, named), another
// editor's operation holds the plan lock (asked without taking it; the note
// AnotherOperationNote), or an interrupted operation's plan stands. These
// refusals ring the bell, as notes do.
bool OperationMayStart();
