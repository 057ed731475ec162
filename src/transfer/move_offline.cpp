/*
 * Moves the entries whose DOS files cannot be opened from the tagged areas into one destination
 * data file. Each area takes two passes: the first appends its offline entries to the destination
 * and notes their record numbers in Appended, the second removes exactly those numbers from the
 * source. The destination stays open across all areas, while DataFile is opened and closed for
 * each one. During the first pass a clean-up uses Appended to keep entries from ending in both
 * files.
 */
#include "transfer/move_offline.h"

#include <string>
#include <vector>

#include "areas/area_dir.h"
#include "areas/conference.h"
#include "dos/files.h"
#include "dos/runtime_error.h"
#include "filebase/data_file.h"
#include "kit/console.h"
#include "transfer/move_undo.h"
#include "transfer/refusals.h"
#include "ui/screen_helpers.h"

namespace {

// Records (from 0, ascending) of the source area being worked on whose entries
// have been appended to the destination.
std::vector<std::int64_t> Appended;

void UndoOfflineMove() { KeepMovedEntriesOnce(Appended); }

// Path and name are joined with nothing between them, so FilePath must end in its own separator.
bool IsOffline(const FileRecord &entry) {
    std::string name = entry.FilePath.Text();
    name += entry.DosName.Text();
    DosFile file;
    if (!OpenDosFile(file, name, 1)) return true;
    CloseDosFile(file);
    return false;
}

[[noreturn]] void StopWithoutDataFile(const AreaRecord &area) {
    WriteLine("Conference has no Data File Associated with it. ");
    StopWithMessage(area.DataPath.Text());
}

} // namespace

void MoveAreaOfflineRecords(std::uint16_t destArea, std::uint16_t area) {
    WriteAt(12, 10, Blanks(62));
    WriteAt(12, 10, "Function: Prepping For File Moves");
    if (!OpenDataFile(DataFile, DataFileName(Areas[area]))) StopWithoutDataFile(Areas[area]);
    FileCount = 1;
    int moved = 0;
    WriteAt(12, 11, "Moving File Records: ");
    const std::string destPath = DestAreas[destArea].FilePath.Text();
    // Counted first, so that the pass reads only what was there when it began.
    const std::int64_t records = DosFileSize(DataFile);
    // Emptied before the clean-up is set, or an early error would apply the previous area's record
    // numbers to this file.
    Appended.clear();
    SetRuntimeCleanup(UndoOfflineMove);
    for (std::int64_t n = 0; n < records; ++n) {
        FileRecord entry;
        // Reads on from the file's current position, so every turn must read exactly one record
        // for n to match it.
        ReadDosRecord(DataFile, &entry);
        if (IsOffline(entry)) {
            ++moved;
            MoveCursor(46, 11);
            WriteText(std::to_string(moved));
            entry.FilePath.Assign(destPath);
            AppendFileRecord(DestDataFile, entry);
            // Noted only after the append has returned: if the append fails, the entry is still in
            // the source alone and must not be removed.
            Appended.push_back(n);
        }
        ++FileCount;
    }
    SetRuntimeCleanup(nullptr);
    // The count began at 1 and is now one too high. With 5 records, 2 of them offline, it goes
    // from 6 to 5 here and to 3 after the removal.
    --FileCount;
    WriteLineEnd();
    WriteAt(12, 10, Blanks(56));
    WriteAt(12, 10, "Function: Cleaning Up Directory");
    RemoveRecords(DataFile, Appended);
    FileCount = static_cast<std::int16_t>(FileCount - static_cast<std::int16_t>(Appended.size()));
    CloseDosFile(DataFile);
}

void MoveOfflineRecords(std::uint16_t destConference, std::uint16_t destArea, bool &moveDone) {
    const AreaRecord &dest = DestAreas[destArea];
    if (!DestPathFits(dest)) {
        RefuseLongDestPath();
        return;
    }
    if (!OpenDataFile(DestDataFile, DataFileName(dest))) StopWithoutDataFile(dest);
    for (std::uint16_t i = 1; i <= AreaCount; ++i) {
        // Areas count from 1, as do the tags.
        if (!AreaTagged[i]) continue;
        // An area whose data file is the destination's, however spelled,
        // lists the same entries: it is the destination itself.
        if ((SourceConference == destConference && i == destArea) ||
            IsSameDataFile(DestDataFile, DataFileName(Areas[i]))) {
            RefuseSameArea();
            continue;
        }
        MoveAreaOfflineRecords(destArea, i);
        WriteAt(12, 10, Blanks(53));
        // Set even when the area had no offline entries.
        moveDone = true;
    }
    CloseDosFile(DestDataFile);
}
