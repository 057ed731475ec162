#include "screens/transfer/delete_entries.h"

#include <string>
#include <vector>

#include "board/area_dir.h"
#include "board/conference.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "board/removal_point.h"
#include "dos/files.h"
#include "plan/operation.h"
#include "plan/refusals.h"
#include "plan/run_plan.h"
#include "screens/transfer/plan_screens.h"
#include "screens/transfer/tagged_rows.h"
#include "tui/console.h"
#include "tui/screen_helpers.h"

namespace {

// A deletion stopped part-way goes on to its end: the operator asked for it,
// and its plan says what is left. If that fails too, the next start finishes
// the plan on the disk.
class Deletion final : public PlanOperation {
  public:
    Deletion() : PlanOperation(DataFile) {}
    void CleanUp() override {
        if (!Planned) {
            ErasePlan();
            return;
        }
        RunPlan(Current, Source, Dest, PlanShow{}, Run);
    }
};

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
    if (rows.empty()) {
        ShowCleaningUp();
        return ListCheck::Passed;
    }
    // The plan lock first: the plan found, if any, is then not another
    // editor's at work. The records are held from the re-check until the
    // entries are out and the DOS files gone: what the plan recorded of the
    // records is then what the steps meet.
    Deletion deletion;
    const OperationLocks locks = deletion.TakeLocks(rows.front() - 1, false);
    if (locks != OperationLocks::Taken) {
        deletion.ReleaseLocks();
        ShowNote(locks == OperationLocks::PlanHeld ? AnotherOperationNote : DataFileInUseNote);
        return ListCheck::InUse;
    }
    if (!PlanDeletion(rows, eraseDosFiles, deletion.Current)) {
        deletion.ReleaseLocks();
        ShowNote(DataFileChangedNote);
        return ListCheck::Changed;
    }
    if (!deletion.WriteItsPlan()) {
        deletion.ReleaseLocks();
        RefuseWhilePlanStands();
        return ListCheck::Passed;
    }
    if (deletion.RunItsPlan(DeletionShown) != RunEnd::Finished) StopWithPlanKept();
    FileCount = static_cast<std::int16_t>(FileCount - std::ssize(deletion.Current.Entries));
    DropTypedKeys();
    return ListCheck::Passed;
}
