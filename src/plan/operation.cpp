/*
 * Takes and releases an operation's locks in one fixed order, and keeps the operation registered
 * as the runtime clean-up from before its plan is written until its run returns.
 */
#include "plan/operation.h"

#include "board/data_file.h"

OperationLocks PlanOperation::TakeLocks(std::int64_t first, bool destEnd) {
    if (!TakePlanLock(PlanLock.Lock)) return OperationLocks::PlanHeld;
    if (!LockRecordsFrom(Source, first, SourceLock.Lock)) return OperationLocks::DataFileHeld;
    if (destEnd && !LockFileEnd(Dest, DestLock.Lock)) return OperationLocks::DataFileHeld;
    return OperationLocks::Taken;
}

void PlanOperation::ReleaseLocks() {
    DestLock.Release();
    SourceLock.Release();
    PlanLock.Release();
}

bool PlanOperation::WriteItsPlan() {
    SetRuntimeCleanup(this);
    if (!WritePlan(Current)) {
        // Nothing is left to finish or take back: the plan that stands is another operation's.
        SetRuntimeCleanup(nullptr);
        return false;
    }
    Planned = true;
    Run.Known = true;
    return true;
}

RunEnd PlanOperation::RunItsPlan(const PlanShow &show) {
    const RunEnd end = RunPlan(Current, Source, Dest, show, Run);
    SetRuntimeCleanup(nullptr);
    return end;
}
