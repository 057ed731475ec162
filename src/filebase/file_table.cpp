/*
 * Turns a file record into one row of text cells, numbers and date included; the table must be
 * created before a row is set or read.
 */
#include "filebase/file_table.h"

#include <cstdio>

#include "filebase/data_file.h"

StringTable *FileTable = nullptr;

namespace {

// "[dd/dd]": each number with a leading 0 when it has one digit.
std::string DisksText(int number, int count) {
    char text[16];
    // Disk 3 of 12 gives "[03/12]".
    std::snprintf(text, sizeof text, "[%02d/%02d]", number, count);
    return text;
}

} // namespace

void CreateFileTable() {
    // A budget below one page of 16384 bytes stops the program.
    CreateStringTable(FileTable, FileTableRows, FileTableColumns, 256, "filer.vxa", FreeHeap() - 1000);
}

// Leaves FileTable null, so a second call does nothing.
void DisposeFileTable() { DisposeStringTable(FileTable, true); }

void SetFileRow(std::uint16_t row, const FileRecord &entry) {
    SetTableText(FileTable, row, FileColumnName, entry.DosName.Text());
    SetTableText(FileTable, row, FileColumnDescription, entry.Description.Text());
    SetTableText(FileTable, row, FileColumnDisks, DisksText(entry.DiskNumber, entry.DiskCount));
    // Filling a row again clears its tag.
    SetTableText(FileTable, row, FileColumnTag, "FALSE");
    SetTableText(FileTable, row, FileColumnSize, std::to_string(entry.ByteSize.Get()));
    SetTableText(FileTable, row, FileColumnDate, DateText(entry.UploadStamp.Get()));
}

bool FileRowTagged(std::uint16_t row) { return GetTableText(FileTable, row, FileColumnTag) == "TRUE"; }
