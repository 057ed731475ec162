#include "screens/filebase/edit_entries.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "board/area_dir.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "board/write_back.h"
#include "dos/clock.h"
#include "dos/date_time.h"
#include "screens/filebase/record_editor.h"
#include "tui/console.h"
#include "tui/form.h"
#include "tui/screen_helpers.h"

bool EditEntries(std::uint16_t n) {
    ClearRegion();
    std::uint8_t command = 0;
    for (;;) {
        LoadedEntry loaded;
        loaded.Record = n;
        if (n < FileCount) {
            // A row's form shows the entry the row stands for, or none: another
            // program may have put another record in its place or cut the file
            // before it.
            std::vector<FileRecord> read;
            if (!ReadRowsAsLoaded(DataFile, {static_cast<std::uint16_t>(n + 1)}, read)) {
                ShowNote(DataFileChangedNote);
                return false;
            }
            loaded.Baseline = read.front();
        } else {
            // Behind the list's rows (a file longer than the list, entries
            // appended meanwhile), records are taken as the file holds them.
            if (n >= DosFileSize(DataFile)) return true;
            ReadFileRecord(DataFile, n, loaded.Baseline);
        }
        FindAlikeRecords(DataFile, loaded);
        FileRecord entry = loaded.Baseline;
        FileRecord written;
        std::int64_t at = n;
        WriteBackResult result = WriteBackResult::Written;
        bool alikeMet = false;
        EditFileRecordUntilStored(
            entry, command, [&](const FileRecord &edited) -> const NoteLines * {
                result = WriteBackEntry(DataFile, loaded, edited, written, at);
                if (result == WriteBackResult::InUse) return &DataFileInUseNote;
                if (result != WriteBackResult::Ambiguous) return nullptr;
                alikeMet = true;
                return &EntriesAlikeNote;
            });
        // Left after records alike stood in the way: the file changed.
        if (command == FormQuit) return !alikeMet;
        if (result == WriteBackResult::Changed) {
            ShowNote(DataFileChangedNote);
            return false;
        }
        if (result == WriteBackResult::WrittenOverOther) ShowNote(ChangedFieldNote);
        // Only the name and the description follow an edit; the size and
        // the date keep their loaded values until the list is rebuilt. The
        // row stands for the record as written from now on, so a deletion
        // or a move of it finds no change (and a tag on it follows it when
        // the list is read again).
        if (n + 1 <= FileCount) {
            auto row = static_cast<std::uint16_t>(n + 1);
            SetTableText(FileTable, row, FileColumnDescription, written.Description.Text());
            SetTableText(FileTable, row, FileColumnName, written.DosName.Text());
            SetFileRowDigest(row, written);
        }
        // Written where a removal moved the entry: the rows stand elsewhere now.
        if (result == WriteBackResult::Moved) {
            ShowNote(DataFileChangedNote);
            return false;
        }
        if (command != FormPrevious)
            ++n;
        else if (n > 0)
            --n;
    }
}

void AddEntriesByHand(std::uint16_t area) {
    ClearRegion();
    if (!OpenDataFile(DataFile, DataFileName(Areas[area]))) {
        DrawTitleFrame();
        WriteAt(12, 10, "This Area has no Data File Associated with it.");
        WaitForKey();
        return;
    }
    DateTime today{};
    GetDosDate(today.Year, today.Month, today.Day);
    // Cleared once: each form after the first starts from the entry before it.
    FileRecord entry;
    std::memset(&entry, 0, sizeof entry);
    std::uint8_t command = 0;
    while (command != FormQuit) {
        GetDosTime(today.Hour, today.Min, today.Sec);
        entry.UploadStamp.Set(PackTime(today));
        entry.ValidationStamp.Set(PackTime(today));
        EditFileRecordUntilStored(entry, command, [](const FileRecord &edited) {
            return AppendEntryUnderLock(DataFile, edited) ? nullptr : &DataFileInUseNote;
        });
    }
    CloseDosFile(DataFile);
}
