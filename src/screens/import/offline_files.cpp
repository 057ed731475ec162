/*
 * Offers the DOS files that an area's data file does not list in a pick list, and turns the tagged
 * ones into new entries. AddOfflineFiles checks the area, opens DataFile, creates OfflineTable and
 * has the search fill it; Tab then marks rows, and Ins hands over to AppendTaggedOfflineFiles,
 * which edits and appends one entry for each tagged row. FileCount ties the steps together: the
 * next free row after the search, the number of rows once the pick begins.
 */
#include "screens/import/offline_files.h"

#include <charconv>

#include "board/area_dir.h"
#include "board/data_file.h"
#include "board/offline_entry.h"
#include "board/offline_table.h"
#include "board/write_back.h"
#include "dos/clock.h"
#include "dos/date_time.h"
#include "host/program_stop.h"
#include "screens/filebase/record_editor.h"
#include "screens/import/offline_search.h"
#include "tui/console.h"
#include "tui/form.h"
#include "tui/pick.h"
#include "tui/screen_helpers.h"

namespace {

constexpr std::string_view HelpLine =
    "              [TAB] = Tag  [INS] = Add Tagged Files  [ESC] = Exit             ";
// Written at column 2, 78 characters end at column 79; a text of another length would miss that
// edge.
static_assert(HelpLine.size() == 78);

void ShowAndWait(int column, int row, std::string_view message) {
    WriteAt(column, row, message);
    WaitForKey();
}

void CloseOfflineScreen() {
    CloseDosFile(DataFile);
    DisposeOfflineTable();
}

// The size column, wider than 32 bits if need be.
std::int64_t RowSize(const std::string &digits) {
    // from_chars leaves this 0 in place when the text does not begin with a number, so an empty
    // column gives size 0.
    std::int64_t size = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), size);
    return size;
}

void DrawOfflineScreen() {
    DrawTitleFrame();
    WriteAt(33, 7, "Add Offline Files");
    WriteAt(2, 25, HelpLine);
}

} // namespace

void AppendTaggedOfflineFiles(std::uint16_t area) {
    ClearRegion();
    // Every entry of one call carries the same date; only the time moves on.
    DateTime now{};
    GetDosDate(now.Year, now.Month, now.Day);
    // Needs FileCount as the number of rows, already lowered from the next free row by
    // AddOfflineFiles; at 0 the loop does nothing.
    for (std::uint16_t row = 1; row <= static_cast<std::uint16_t>(FileCount); ++row) {
        if (!OfflineRowTagged(row)) continue;
        GetDosTime(now.Hour, now.Min, now.Sec);
        FileRecord entry = MakeOfflineEntry(
            GetTableText(OfflineTable, row, OfflineColumnName), Areas[area].FilePath.Text(),
            RowSize(GetTableText(OfflineTable, row, OfflineColumnSize)), PackTime(now));
        std::uint8_t command = 0;
        bool enteredMeanwhile = false;
        EditFileRecordUntilStored(entry, command, [&](const FileRecord &edited) {
            const NewEntryAppend appended = AppendNewEntryUnderLock(DataFile, edited);
            enteredMeanwhile = appended == NewEntryAppend::EnteredMeanwhile;
            // Only a data file in use gives a note, which brings the form back. An entry found to
            // be there already returns nullptr as a stored one does, so the form ends and the flag
            // carries the news out.
            return appended == NewEntryAppend::InUse ? &DataFileInUseNote : nullptr;
        });
        // Entered by another program while its form was open: not twice.
        if (enteredMeanwhile) {
            const std::string said = "Already Entered Meanwhile: " + entry.DosName.Text();
            ShowNote({said});
        }
    }
}

void AddOfflineFiles(const std::string &searchPath, std::uint16_t area) {
    // Asked before anything is opened or created, so this return has nothing to undo.
    if (!SwapFileCanBeMade(OfflineTableSwapFile)) return;
    const AreaRecord &record = Areas[area];
    DrawTitleFrame();
    if (!FilePathFitsEntry(record)) {
        ShowAndWait(25, 10, "This Area's File Path is over 50 characters.");
        return;
    }
    if (!OpenDataFile(DataFile, DataFileName(record))) {
        ShowAndWait(25, 10, "This Area has no Data File Associated with it.");
        return;
    }
    // From here on every return has to go through CloseOfflineScreen.
    CreateOfflineTable();
    // An empty FilePath names no directory: its "\*.*" would be a drive's root.
    if (record.FilePath.Size() == 0)
        FileCount = 1;
    else
        SearchOfflineFiles(searchPath);
    if (FileCount == 1) {
        DrawTitleFrame();
        ShowAndWait(25, 8, "No Files in Area");
        CloseOfflineScreen();
        return;
    }
    // From next free row to row count: three files found leave 4, which becomes 3.
    --FileCount;
    // Once only: a redisplay keeps the row last highlighted.
    PickSearchMode = 4;
    std::uint16_t choice = 1;
    for (;;) {
        DrawOfflineScreen();
        if (!PickWindow(OfflineRowText, static_cast<std::uint16_t>(FileCount), 23, 8, 59, 24, true,
                        PickColours, "", choice))
            StopWithMessage("Unable to execute PickWindow -Not Enough Memory-");
        switch (PickCommand) {
        case CmdIns:
            AppendTaggedOfflineFiles(area);
            CloseOfflineScreen();
            return;
        case CmdTab:
            ToggleOfflineTag(choice);
            // Past the last row the next pick starts again on row 1.
            ++choice;
            break;
        case CmdEscape:
            CloseOfflineScreen();
            return;
        default: // Enter (also type-to-select), Del, "[" and ".": shown again
            break;
        }
    }
}
