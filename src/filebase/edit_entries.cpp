#include "filebase/edit_entries.h"

#include <cstring>

#include "areas/area_dir.h"
#include "dos/clock.h"
#include "dos/date_time.h"
#include "filebase/data_file.h"
#include "filebase/file_table.h"
#include "filebase/record_editor.h"
#include "kit/console.h"
#include "kit/form.h"
#include "ui/screen_helpers.h"

void EditEntries(std::uint16_t n) {
    ClearRegion();
    SeekDosFile(DataFile, n);
    FileRecord entry;
    std::uint8_t command = 0;
    for (;;) {
        if (DosFileAtEnd(DataFile) || command == FormQuit) return;
        ReadDosRecord(DataFile, &entry);
        EditFileRecord(entry, command);
        SeekDosFile(DataFile, n);
        if (command != FormQuit) {
            WriteDosRecord(DataFile, &entry);
            // Only the name and the description follow an edit; the size and
            // the date keep their loaded values until the list is rebuilt.
            if (n + 1 <= FileCount) {
                auto row = static_cast<std::uint16_t>(n + 1);
                SetTableText(FileTable, row, FileColumnDescription, entry.Description.Text());
                SetTableText(FileTable, row, FileColumnName, entry.DosName.Text());
            }
        }
        if (command == FormPrevious) {
            if (n > 0) --n;
            SeekDosFile(DataFile, n);
        } else {
            ++n; // after a write the file already stands there
        }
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
        EditFileRecord(entry, command);
        if (command != FormQuit) AppendFileRecord(DataFile, entry);
    }
    CloseDosFile(DataFile);
}
