/*
 * Deletes entries of the open file list by way of a plan on the disk. The rows are first turned
 * into a plan, the plan is written, and only then does RunPlan touch files and records, so that a
 * stop at any step leaves a description of what remains. Current and Planned carry that state to
 * the clean-up, which a runtime error runs.
 */
#include "transfer/delete_entries.h"

#include <string>
#include <vector>

#include "areas/area_dir.h"
#include "areas/conference.h"
#include "dos/files.h"
#include "dos/runtime_error.h"
#include "filebase/data_file.h"
#include "filebase/removal_point.h"
#include "kit/console.h"
#include "transfer/plan_screens.h"
#include "transfer/refusals.h"
#include "transfer/run_plan.h"
#include "transfer/tagged_rows.h"
#include "ui/screen_helpers.h"

namespace {

// The deletion under way, for its clean-up.
Plan Current;
// Tells the clean-up which way to go: false, the plan was not completely written and is erased;
// true, the deletion may have begun and is carried on.
bool Planned = false;

// A deletion stopped part-way goes on to its end: the operator asked for it,
// and its plan says what is left. If that fails too, the next start finishes
// the plan on the disk.
void FinishDeletion() {
    if (!Planned) {
        ErasePlan();
        return;
    }
    // Runs without console output, and with an unopened destination because a deletion has none.
    PlanRun again;
    DosFile none;
    RunPlan(Current, DataFile, none, PlanShow{}, again);
}

void ShowDeleting(const PlannedEntry &entry) {
    std::string line = "Deleting File: ";
    line += entry.Source;
    WriteText(line);
    if (entry.Step == FileStep::None) WriteText(" Not Found.");
    WriteLineEnd();
}

const PlanShow DeletionShown{nullptr, nullptr, ShowCleaningUp, ShowDeleting, nullptr};

// Rows count from 1 and records from 0. With 12 records, rows 3 and 14 give one entry, record 2;
// row 14 is passed over.
Plan PlanDeletion(const std::vector<std::uint16_t> &rows, bool eraseDosFiles) {
    Plan plan;
    plan.Kind = eraseDosFiles ? PlanKind::DeletionWithFiles : PlanKind::Deletion;
    plan.From = {SourceConference, SourceArea, Areas[SourceArea].Name.Text()};
    plan.Source = PlanDataFile(DataFileName(Areas[SourceArea]), DataFile);
    plan.SourceRecords = DosFileSize(DataFile);
    for (std::uint16_t row : rows)
        if (row >= 1 && row <= plan.SourceRecords)
        {
            FileRecord entry;
            ReadFileRecord(DataFile, row - 1, entry);
            plan.Entries.push_back(PlanEntryDeletion(entry, row - 1, eraseDosFiles));
        }
    // Records ahead of the first entry keep their place, so the digests start at that entry.
    if (!plan.Entries.empty())
        plan.Digests = RecordDigestsFrom(DataFile, plan.Entries.front().Record);
    return plan;
}

} // namespace

void DeleteTaggedEntries(bool eraseDosFiles) { DeleteEntries(TaggedRows(), eraseDosFiles); }

void DeleteEntries(const std::vector<std::uint16_t> &rows, bool eraseDosFiles) {
    Current = PlanDeletion(rows, eraseDosFiles);
    Planned = false;
    if (Current.Entries.empty()) {
        ShowCleaningUp();
        return;
    }
    SetRuntimeCleanup(FinishDeletion);
    if (!WritePlan(Current)) {
        // Taken out before the refusal: Planned is still false, and the clean-up would erase the
        // plan that stands there.
        SetRuntimeCleanup(nullptr);
        RefuseWhilePlanStands();
        return;
    }
    Planned = true;
    PlanRun run;
    DosFile none;
    const RunEnd end = RunPlan(Current, DataFile, none, DeletionShown, run);
    SetRuntimeCleanup(nullptr);
    if (end != RunEnd::Finished) StopWithPlanKept();
    // Counted by entries, not by rows, since rows out of range never became entries.
    FileCount = static_cast<std::int16_t>(FileCount - std::ssize(Current.Entries));
    DropTypedKeys();
}
