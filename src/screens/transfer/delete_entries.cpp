#include "screens/transfer/delete_entries.h"

#include <string>
#include <vector>

#include "board/area_dir.h"
#include "board/conference.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "board/removal_point.h"
#include "dos/files.h"
#include "dos/runtime_error.h"
#include "plan/refusals.h"
#include "plan/run_plan.h"
#include "screens/transfer/plan_screens.h"
#include "screens/transfer/tagged_rows.h"
#include "tui/console.h"
#include "tui/screen_helpers.h"

namespace {

// The deletion under way, for its clean-up, and where its run stands.
Plan Current;
bool Planned = false;
PlanRun Run;

// A deletion stopped part-way goes on to its end: the operator asked for it,
// and its plan says what is left. If that fails too, the next start finishes
// the plan on the disk.
void FinishDeletion() {
    if (!Planned) {
        ErasePlan();
        return;
    }
    DosFile none;
    RunPlan(Current, DataFile, none, PlanShow{}, Run);
}

void ShowDeleting(const PlannedEntry &entry) {
    std::string line = "Deleting File: ";
    line += entry.Source;
    WriteText(line);
    if (entry.Step == FileStep::None) WriteText(" Not Found.");
    WriteLineEnd();
}

const PlanShow DeletionShown{nullptr, nullptr, ShowCleaningUp, ShowDeleting, nullptr};

// Under the lock: the records from the first row's on as they are now, the
// rows' records compared with them. False, with the plan empty, when a row no
// longer stands for the record it was loaded from.
bool PlanDeletion(const std::vector<std::uint16_t> &rows, bool eraseDosFiles, Plan &plan) {
    plan = Plan{};
    plan.Kind = eraseDosFiles ? PlanKind::DeletionWithFiles : PlanKind::Deletion;
    plan.From = {SourceConference, SourceArea, Areas[SourceArea].Name.Text()};
    plan.Source = PlanDataFile(DataFileName(Areas[SourceArea]), DataFile);
    plan.SourceRecords = DosFileSize(DataFile);
    const std::int64_t first = rows.front() - 1;
    plan.Digests = RemovalDigestsFrom(DataFile, first, plan.SourceRecords);
    if (!RowsAsLoaded(rows, first, plan.Digests.Records)) {
        plan.Digests = RemovalDigests{};
        return false;
    }
    for (std::uint16_t row : rows) {
        if (row < 1 || row > plan.SourceRecords) continue; // unguarded only
        FileRecord entry;
        ReadFileRecord(DataFile, row - 1, entry);
        plan.Entries.push_back(PlanEntryDeletion(entry, row - 1, eraseDosFiles));
    }
    return !plan.Entries.empty();
}

} // namespace

ListCheck DeleteTaggedEntries(bool eraseDosFiles) {
    return DeleteEntries(TaggedRows(), eraseDosFiles);
}

ListCheck DeleteEntries(const std::vector<std::uint16_t> &rows, bool eraseDosFiles) {
    Current = Plan{};
    Planned = false;
    Run = PlanRun{};
    if (rows.empty()) {
        ShowCleaningUp();
        return ListCheck::Passed;
    }
    // The plan lock first, as every operation with a plan takes it: the
    // plan found, if any, is then not another editor's at work.
    HeldOwnLock planLock;
    if (!TakePlanLock(planLock.Lock)) {
        ShowNote(AnotherOperationNote);
        return ListCheck::InUse;
    }
    // Held from the re-check until the entries are out and the DOS files gone:
    // what the plan recorded of the records is then what the steps meet.
    HeldDosLock held;
    if (!LockRecordsFrom(DataFile, rows.front() - 1, held.Lock)) {
        LetGoOfOwnLock(planLock.Lock);
        ShowNote(DataFileInUseNote);
        return ListCheck::InUse;
    }
    if (!PlanDeletion(rows, eraseDosFiles, Current)) {
        UnlockDosFile(held.Lock);
        LetGoOfOwnLock(planLock.Lock);
        ShowNote(DataFileChangedNote);
        return ListCheck::Changed;
    }
    SetRuntimeCleanup(FinishDeletion);
    if (!WritePlan(Current)) {
        SetRuntimeCleanup(nullptr);
        UnlockDosFile(held.Lock);
        LetGoOfOwnLock(planLock.Lock);
        RefuseWhilePlanStands();
        return ListCheck::Passed;
    }
    Planned = true;
    Run.Known = true;
    DosFile none;
    const RunEnd end = RunPlan(Current, DataFile, none, DeletionShown, Run);
    SetRuntimeCleanup(nullptr);
    if (end != RunEnd::Finished) StopWithPlanKept();
    FileCount = static_cast<std::int16_t>(FileCount - std::ssize(Current.Entries));
    DropTypedKeys();
    return ListCheck::Passed;
}
