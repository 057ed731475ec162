#include "plan/run_plan.h"

#include <utility>

#include "dos/files.h"
#include "plan/record_steps.h"

namespace {

void ShowProgress(const PlanShow &show, std::size_t done, const Plan &plan) {
    if (show.Progress) show.Progress(done, plan.Entries.size());
}

// A data file of the plan (dosName) to the disk; false, FullAt its
// directory, when a run that gives up when full finds no room.
bool FlushDataFile(DosFile &file, const std::string &dosName, PlanRun &run) {
    if (!run.GiveUpWhenFull) {
        FlushDosFile(file);
        return true;
    }
    if (FlushDosFileUnlessFull(file)) return true;
    run.FullAt = DirectoryOf(dosName);
    return false;
}

RunEnd MoveEntries(const Plan &plan, DosFile &source, DosFile &dest, const PlanShow &show,
                   PlanRun &run) {
    std::vector<std::int64_t> places;
    if (!run.Known && !CountRecorded(dest, plan, run.Recorded, places)) return RunEnd::Unexplained;
    for (std::size_t k = 0; k < plan.Entries.size(); ++k) {
        const PlannedEntry &entry = plan.Entries[k];
        run.At = k;
        run.Placed = false;
        if (entry.Step != FileStep::None && show.Moving) show.Moving(entry);
        if (!MoveDosFile(entry, show.Copied, run.Placed,
                         run.GiveUpWhenFull ? &run.FullAt : nullptr))
            return run.FullAt.empty() ? RunEnd::Refused : RunEnd::DiskFull;
        if (k >= run.Recorded) {
            if (!RecordEntry(source, dest, plan, entry, run.GiveUpWhenFull)) {
                run.FullAt = DirectoryOf(plan.Dest.DosName);
                return RunEnd::DiskFull;
            }
            run.Recorded = k + 1;
        }
        // A copy's source goes once the entry that names the copy is on the disk.
        if (entry.Step == FileStep::Copy && DosNameExists(entry.Source)) {
            if (!FlushDataFile(dest, plan.Dest.DosName, run)) return RunEnd::DiskFull;
            FinishDosFileMove(entry);
        }
        ShowProgress(show, k + 1, plan);
    }
    run.At = plan.Entries.size();
    CutPartialRecord(dest);
    return FlushDataFile(dest, plan.Dest.DosName, run) ? RunEnd::Finished : RunEnd::DiskFull;
}

// A plan rewrite that found no room: the board directory is full.
RunEnd PlanDiskFull(PlanRun &run) {
    run.FullAt = PlanDirectoryText();
    return RunEnd::DiskFull;
}

// A run that knows the removal has not begun goes from its first place; any
// other looks where it stands.
RunEnd RemoveEntries(Plan &plan, DosFile &source, DosFile &dest, const PlanShow &show,
                     PlanRun &run) {
    if (show.CleaningUp) show.CleaningUp();
    RemovalPoint point;
    if (run.Known && !run.Removing) {
        if (!RemovalNotBegun(source, plan, point)) return RunEnd::Unexplained;
    } else {
        SourceLook look;
        LookAtSource(source, dest, plan, look);
        if (look.Found != RemovalFound::Found) return RunEnd::Unexplained;
        point = look.Point;
        if (IsMove(plan) && !CarryRewritesToDest(source, dest, plan, point, run.GiveUpWhenFull)) {
            run.FullAt = DirectoryOf(plan.Dest.DosName);
            return RunEnd::DiskFull;
        }
    }
    run.Removing = true;
    switch (RemoveFromSource(source, plan, point, run.GiveUpWhenFull)) {
    case RemovalEnd::Done:
        break;
    case RemovalEnd::Stopped:
        // What the removal wrote so far goes to the disk if it can.
        FlushDosFileUnlessFull(source);
        return PlanDiskFull(run);
    case RemovalEnd::DiskFull:
        run.FullAt = DirectoryOf(plan.Source.DosName);
        return RunEnd::DiskFull;
    }
    return FlushDataFile(source, plan.Source.DosName, run) ? RunEnd::Finished : RunEnd::DiskFull;
}

void EraseFiles(const Plan &plan, const PlanShow &show) {
    for (std::size_t k = plan.Entries.size(); k-- > 0;) {
        const PlannedEntry &entry = plan.Entries[k];
        if (show.Deleting) show.Deleting(entry);
        EraseDeletedFile(entry);
        ShowProgress(show, plan.Entries.size() - k, plan);
    }
}

} // namespace

RunEnd RunPlan(Plan &plan, DosFile &source, DosFile &dest, const PlanShow &show, PlanRun &run) {
    if (IsMove(plan)) {
        const RunEnd moved = MoveEntries(plan, source, dest, show, run);
        if (moved != RunEnd::Finished) return moved;
        const RunEnd removed = RemoveEntries(plan, source, dest, show, run);
        if (removed != RunEnd::Finished) return removed;
    } else {
        run.At = plan.Entries.size();
        const RunEnd removed = RemoveEntries(plan, source, dest, show, run);
        if (removed != RunEnd::Finished) return removed;
        if (plan.Kind == PlanKind::DeletionWithFiles) EraseFiles(plan, show);
    }
    if (!FlushPlanDirectories(plan, run.GiveUpWhenFull ? &run.FullAt : nullptr))
        return RunEnd::DiskFull;
    if (run.GiveUpWhenFull)
        ErasePlanUnlessFull();
    else
        ErasePlan();
    return RunEnd::Finished;
}

RunEnd FinishRecordedPart(Plan &plan, bool planned, PlanRun &run, DosFile &source, DosFile &dest) {
    if (planned && run.Recorded < plan.Entries.size()) {
        // With no room for the shorter plan the finishing keeps the whole
        // one, on the disk and here.
        if (run.GiveUpWhenFull && run.Recorded > 0) {
            Plan recorded = plan;
            recorded.Entries.resize(run.Recorded);
            const OwnFileReplaced replaced = ReplacePlanUnlessFull(recorded);
            if (replaced == OwnFileReplaced::Full) return PlanDiskFull(run);
            // Once the shorter plan stands it is the one the next start reads.
            plan = std::move(recorded);
            if (replaced == OwnFileReplaced::FullAfterRename) return PlanDiskFull(run);
        } else {
            plan.Entries.resize(run.Recorded);
            if (!plan.Entries.empty()) ReplacePlan(plan);
        }
    }
    if (!planned || plan.Entries.empty()) {
        ErasePlan();
        return RunEnd::Finished;
    }
    PlanRun again;
    again.Known = run.Known;
    again.Recorded = run.Recorded;
    again.Removing = run.Removing;
    again.GiveUpWhenFull = run.GiveUpWhenFull;
    const RunEnd end = RunPlan(plan, source, dest, PlanShow{}, again);
    run.FullAt = again.FullAt;
    return end;
}

RunEnd TakeBackRun(Plan &plan, bool planned, PlanRun &run, DosFile &source, DosFile &dest) {
    if (planned && run.At < plan.Entries.size() && run.Recorded <= run.At)
        UndoDosFileMove(plan.Entries[run.At], run.Placed);
    return FinishRecordedPart(plan, planned, run, source, dest);
}
