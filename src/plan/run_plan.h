// Finishing a plan (plan.h) is the operation: RunPlan takes every step that
// is left, in order (file_steps.h, record_steps.h), flushes what it changed
// and erases the plan last. The operation runs it right after writing the
// plan, knowing at every step which record place it reads and writes;
// whoever finds a plan later runs it again, and it carries on from wherever
// the disk, told by what the plan recorded, shows it stopped.
//
// A move: each DOS file moved and its entry appended to the destination (a
// copy's source erased once that entry is flushed); the destination flushed;
// the entries out of the source; the source and the directories flushed. The
// move of offline entries is the same without DOS files. A deletion: the
// entries out of the source and the source flushed first, then the DOS files
// erased, last row first, so an entry never names an erased file; then the
// directories flushed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "plan/file_steps.h"
#include "plan/plan.h"

// What the screen at hand shows of a run; any of them may be left out.
struct PlanShow {
    void (*Moving)(const PlannedEntry &entry) = nullptr;   // before a DOS file moves
    CopyShown Copied = nullptr;                            // after each block of a copy
    void (*CleaningUp)() = nullptr;                        // before the entries leave the source
    void (*Deleting)(const PlannedEntry &entry) = nullptr; // a deletion's file, before it goes
    void (*Progress)(std::size_t done, std::size_t total) = nullptr; // after each entry
};

// Where a run stands, for a take-back: the entry whose DOS file is being
// moved, whether this run put it in place, and how many of the entries the
// destination holds. Once the entries leave the source, At is past the last.
// Known: the process that wrote the plan took every step so far, so Recorded
// and Removing say where the data files stand and the run looks at neither;
// a run that is not Known (the finishing after a kill) looks at both.
struct PlanRun {
    std::size_t At = 0;
    bool Placed = false;
    std::size_t Recorded = 0;
    // In: any write, flush or rename of the run that meets a full disk is
    // given up, nothing partial left (DiskFull, FullAt the directory whose
    // disk is full: a copy's target's, a data file's, the board directory),
    // rather than the runtime error; one of the plan's erasure finishes.
    bool GiveUpWhenFull = false;
    std::string FullAt;
    bool Known = false;
    bool Removing = false; // the removal pass began
};

enum class RunEnd {
    Finished,    // every step done, the plan erased
    Refused,     // a DOS file could not be moved (MoveDosFile): the run stops there
    Unexplained, // a data file holds what the plan cannot explain: nothing more is done
    InUse,       // a data file's lock was not granted (FinishPlan): nothing was done
    DiskFull,    // a step met a full disk (GiveUpWhenFull): given up, the plan kept
    TakenBack    // FinishPlan met what the take-back meets, and took the move back
};

// source and dest are the plan's data files, open (dest is not used by a
// deletion), their locks held by the caller (LockRecordsFrom over the
// source from the first entry's record, LockFileEnd over the destination).
// Records the source gained behind the plan's count join the plan
// (RemoveFromSource).
RunEnd RunPlan(Plan &plan, DosFile &source, DosFile &dest, const PlanShow &show, PlanRun &run);

// A move stopped part-way by a failure, the DOS file in progress taken back:
// its plan shrinks to the entries the destination holds — written over the
// one on the disk — and is finished, so those entries leave the source
// (by what run knows, when it is Known); with none, or when the plan never
// reached the disk (planned false), the plan and any leftover of its writing
// are erased. Finished then; else what the finishing of the rest met.
RunEnd FinishRecordedPart(Plan &plan, bool planned, PlanRun &run, DosFile &source, DosFile &dest);
// The take-back of a move stopped at run.At: that entry's DOS file taken
// back unless its entry is recorded (UndoDosFileMove), then FinishRecordedPart.
RunEnd TakeBackRun(Plan &plan, bool planned, PlanRun &run, DosFile &source, DosFile &dest);
