#include "screens/transfer/move_offline.h"

#include <string>
#include <vector>

#include "board/area_dir.h"
#include "board/conference.h"
#include "board/data_file.h"
#include "board/entry_file.h"
#include "board/removal_point.h"
#include "dos/files.h"
#include "host/program_stop.h"
#include "plan/operation.h"
#include "plan/refusals.h"
#include "plan/run_plan.h"
#include "screens/transfer/move_outcome.h"
#include "screens/transfer/plan_screens.h"
#include "tui/console.h"
#include "tui/screen_helpers.h"

namespace {

// A move stopped part-way keeps the entries appended so far and finishes
// them, so each entry ends in one data file; if that fails too, the next
// start finishes the plan on the disk.
class OfflineMove final : public PlanOperation {
  public:
    OfflineMove() : PlanOperation(DataFile, DestDataFile) {}
    void CleanUp() override { FinishRecordedPart(Current, Planned, Run, Source, Dest); }
};

[[noreturn]] void StopWithoutDataFile(const AreaRecord &area) {
    WriteLine("Conference has no Data File Associated with it. ");
    StopWithMessage(area.DataPath.Text());
}

void ShowCleaningUpArea() {
    WriteAt(12, 10, Blanks(56));
    WriteAt(12, 10, "Function: Cleaning Up Directory");
}

const PlanShow OfflineShown{nullptr, nullptr, ShowCleaningUpArea, nullptr, nullptr};

} // namespace

bool MoveAreaOfflineRecords(std::uint16_t destConference, std::uint16_t destArea,
                            std::uint16_t area) {
    WriteAt(12, 10, Blanks(62));
    WriteAt(12, 10, "Function: Prepping For File Moves");
    if (!OpenDataFile(DataFile, DataFileName(Areas[area]))) StopWithoutDataFile(Areas[area]);
    // The whole source is held from before its records are read until the
    // moved ones are out, and the destination from its end on: the plan is
    // made from what they hold under the locks, so there is nothing to
    // compare it with afterwards. No key is waited for meanwhile.
    OfflineMove move;
    const OperationLocks locks = move.TakeLocks(0, true);
    if (locks != OperationLocks::Taken) {
        move.ReleaseLocks();
        CloseDosFile(DataFile);
        ShowNote(locks == OperationLocks::PlanHeld ? AnotherOperationNote : DataFileInUseNote);
        return false;
    }
    FileCount = 1;
    int moved = 0;
    WriteAt(12, 11, "Moving File Records: ");
    Plan &plan = move.Current;
    plan.Kind = PlanKind::OfflineMove;
    plan.From = {SourceConference, area, Areas[area].Name.Text()};
    plan.To = {destConference, destArea, DestAreas[destArea].Name.Text()};
    plan.DestPath = DestAreas[destArea].FilePath.Text();
    plan.Source = PlanDataFile(DataFileName(Areas[area]), DataFile);
    plan.Dest = PlanDataFile(DataFileName(DestAreas[destArea]), DestDataFile);
    // Counted first, so that the pass reads only what was there when it began.
    plan.SourceRecords = DosFileSize(DataFile);
    for (std::int64_t n = 0; n < plan.SourceRecords; ++n) {
        PlannedEntry entry;
        entry.Record = n;
        ReadDosRecord(DataFile, &entry.Before);
        const bool offline = !EntryFileOpens(entry.Before);
        // From the first record moved on.
        if (offline || !plan.Entries.empty()) AddRemovalDigests(plan.Digests, entry.Before);
        if (offline) {
            ++moved;
            MoveCursor(46, 11);
            WriteText(std::to_string(moved));
            plan.Entries.push_back(entry);
        }
        ++FileCount;
    }
    --FileCount;
    WriteLineEnd();
    bool worked = true;
    if (plan.Entries.empty()) {
        ShowCleaningUpArea();
    } else if (!move.WriteItsPlan()) {
        move.ReleaseLocks();
        RefuseWhilePlanStands();
        worked = false;
    } else {
        if (move.RunItsPlan(OfflineShown) != RunEnd::Finished) StopWithPlanKept();
        FileCount = static_cast<std::int16_t>(FileCount - std::ssize(plan.Entries));
    }
    move.ReleaseLocks();
    CloseDosFile(DataFile);
    return worked;
}

MoveOutcome MoveOfflineRecords(std::uint16_t destConference, std::uint16_t destArea) {
    const AreaRecord &dest = DestAreas[destArea];
    if (!FilePathFitsEntry(dest)) {
        RefuseLongDestPath();
        return {};
    }
    if (!OpenDataFile(DestDataFile, DataFileName(dest))) StopWithoutDataFile(dest);
    MoveOutcome outcome;
    for (std::uint16_t i = 1; i <= AreaCount; ++i) {
        if (!AreaTagged[i]) continue;
        // An area whose data file is the destination's, however spelled,
        // lists the same entries: it is the destination itself.
        if ((SourceConference == destConference && i == destArea) ||
            IsSameDataFile(DestDataFile, DataFileName(Areas[i]))) {
            RefuseSameArea();
            continue;
        }
        if (!MoveAreaOfflineRecords(destConference, destArea, i)) break;
        WriteAt(12, 10, Blanks(53));
        outcome.Done = true;
    }
    CloseDosFile(DestDataFile);
    DropTypedKeys();
    return outcome;
}
