// An operation with a plan (a deletion, a move of tagged files, the offline
// move of one area) is one object: it owns its plan, where its run stands and
// the locks it holds, and names the open data files it works on. Each kind
// says in CleanUp what a runtime error part-way must finish or take back;
// nothing of an operation lives beyond the object.
//
// The locks are held by its guards from TakeLocks until the object ends, or
// until ReleaseLocks lets go of them earlier (before a note waits for its key,
// before a data file is closed); the plan lock goes last.
//
// WriteItsPlan makes the object the runtime error's clean-up (runtime_error.h)
// before the plan's first byte is written, and RunItsPlan clears it once the
// run has ended, however it ended; the object stops being the clean-up when
// it ends in any case.
#pragma once

#include <cstdint>

#include "dos/files.h"
#include "dos/locks.h"
#include "dos/own_lock.h"
#include "dos/runtime_error.h"
#include "plan/plan.h"
#include "plan/run_plan.h"

enum class OperationLocks {
    Taken,
    PlanHeld,     // another editor's operation holds the plan lock: its own is at work
    DataFileHeld, // another program holds a data file's records
};

class PlanOperation : public RuntimeCleanup {
  public:
    // A move: both data files, open.
    PlanOperation(DosFile &source, DosFile &dest) : Source(source), Dest(dest) {}
    // A deletion: the source alone.
    explicit PlanOperation(DosFile &source) : Source(source), Dest(NoDest) {}

    // The plan lock, as every operation with a plan takes it first; then the
    // source's records from record first on (LockRecordsFrom) and, with
    // destEnd, the destination from its end on (LockFileEnd). Anything but
    // Taken leaves what was granted held until ReleaseLocks.
    OperationLocks TakeLocks(std::int64_t first, bool destEnd);
    void ReleaseLocks();

    // False, nothing written and the clean-up cleared, while another
    // operation's plan stands (WritePlan); true with Planned and Run.Known.
    bool WriteItsPlan();
    RunEnd RunItsPlan(const PlanShow &show);

    DosFile NoDest; // a deletion's Dest: declared before Dest, which names it
    DosFile &Source, &Dest;
    Plan Current;
    bool Planned = false; // the plan reached the disk
    PlanRun Run;
    HeldOwnLock PlanLock;
    HeldDosLock SourceLock, DestLock;
};
