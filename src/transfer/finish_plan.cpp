/*
 * Examines a plan found on the disk and carries it to its end. Both ways in first open the data
 * files by their recorded names and compare identities, so a file put in place of the planned one
 * is not taken for it. LookAtPlan then compares files and records with the plan and reports the
 * progress and the first problem, while FinishPlan locks the records concerned and hands over to
 * RunPlan.
 */
#include "transfer/finish_plan.h"

#include "filebase/data_file.h"
#include "transfer/file_steps.h"
#include "transfer/record_steps.h"

namespace {

// The data file the plan recorded, open for the steps; problem otherwise.
bool OpenPlannedDataFile(const PlannedDataFile &planned, DosFile &file, std::string &problem,
                         bool toRead = false) {
    if (!(toRead ? OpenDataFileToRead(file, planned.DosName)
                 : OpenDataFile(file, planned.DosName))) {
        problem = "Data File Can Not Be Opened: " + planned.DosName;
        return false;
    }
    // The name alone is not enough: another file may have taken it since the plan was written.
    if (IdentityOfDosFile(file) == planned.Identity) return true;
    CloseDosFile(file);
    problem = "Data File Replaced: " + planned.DosName;
    return false;
}

void CloseIfOpen(DosFile &file) {
    if (DosFileIsOpen(file)) CloseDosFile(file);
}

bool OpenPlannedDataFiles(const Plan &plan, DosFile &source, DosFile &dest, std::string &problem,
                          bool toRead = false) {
    if (!OpenPlannedDataFile(plan.Source, source, problem, toRead)) return false;
    // A deletion succeeds here with dest never opened, which is why the callers close through
    // CloseIfOpen. If a move's destination fails, the source is closed again, so a false result
    // leaves neither file open.
    if (!IsMove(plan) || OpenPlannedDataFile(plan.Dest, dest, problem, toRead)) return true;
    CloseDosFile(source);
    return false;
}

// The problem found first is the one the operator is told of.
void Note(PlanLook &look, const std::string &problem) {
    if (look.Problem.empty()) look.Problem = problem;
}

// The DOS files and the data files as the steps can explain them, and how
// many entries are done as far as they show it.
void LookAtSteps(const Plan &plan, DosFile &source, DosFile &dest, PlanLook &look) {
    // Set only once the data files are open, so a Done of 0 can be told from entries that were
    // never counted.
    look.Counted = true;
    std::size_t recorded = plan.Entries.size();
    if (IsMove(plan) && !CountRecorded(dest, plan, recorded))
        Note(look, "Data File Changed: " + plan.Dest.DosName);
    bool removed = false;
    if (!LookAtSource(source, plan, removed))
        Note(look, "Data File Changed: " + plan.Source.DosName);
    for (std::size_t k = 0; k < plan.Entries.size(); ++k) {
        const PlannedEntry &entry = plan.Entries[k];
        std::string problem;
        if (!PlacesAsPlanned(entry, problem)) {
            Note(look, problem);
            continue;
        }
        const FileState state = LookAtDosFile(entry);
        // Names the file to look at: the source for an erasure or when nothing stands under the
        // target name, otherwise the target.
        if (state == FileState::Unexplained)
            Note(look, "File Not As Planned: " + (entry.Step == FileStep::Erase ||
                                                          !DosNameExists(entry.Target)
                                                      ? entry.Source
                                                      : entry.Target));
        // A file in its final state is not enough; its record must be settled too. In a move with
        // 2 entries recorded, the third (k = 2) is not done even if its file has arrived. In a
        // deletion no entry counts until the removal from the source is complete.
        const bool done = IsMove(plan) ? k < recorded && state == FileState::Done
                                       : removed && state == FileState::Done;
        if (done) ++look.Done;
    }
}

} // namespace

void LookAtPlan(const Plan &plan, PlanLook &look, bool toRead) {
    look = PlanLook{};
    DosFile source, dest;
    if (!OpenPlannedDataFiles(plan, source, dest, look.Problem, toRead)) return;
    LookAtSteps(plan, source, dest, look);
    look.Finishable = look.Problem.empty();
    CloseIfOpen(source);
    CloseIfOpen(dest);
}

// An Unexplained result from opening carries no text, as problem is dropped here; LookAtPlan gives
// the wording. inUse is set only when a lock is refused, and then no step has run.
RunEnd FinishPlan(Plan &plan, const PlanShow &show, PlanRun &run, std::string &inUse) {
    DosFile source, dest;
    std::string problem;
    run = PlanRun{};
    if (!OpenPlannedDataFiles(plan, source, dest, problem)) return RunEnd::Unexplained;
    RunEnd end = RunEnd::InUse;
    {
        // The inner block ends the locks' lifetime before the files they belong to are closed.
        HeldDosLock sourceLock, destLock;
        // Entries stand in ascending record order, so the first one marks where the source begins
        // to change; the destination changes from its length at the start.
        const std::int64_t first = plan.Entries.empty() ? 0 : plan.Entries.front().Record;
        const std::int64_t destStart =
            plan.Dest.StartBytes / static_cast<std::int64_t>(sizeof(FileRecord));
        if (!LockRecordsFrom(source, first, sourceLock.Lock))
            inUse = "Data File In Use: " + plan.Source.DosName;
        else if (IsMove(plan) && !LockRecordsFrom(dest, destStart, destLock.Lock))
            inUse = "Data File In Use: " + plan.Dest.DosName;
        else
            end = RunPlan(plan, source, dest, show, run);
    }
    CloseIfOpen(source);
    CloseIfOpen(dest);
    return end;
}
