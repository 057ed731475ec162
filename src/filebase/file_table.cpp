#include "filebase/file_table.h"

#include "filebase/data_file.h"

StringTable *FileTable = nullptr;

namespace {

std::string TwoDigits(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

} // namespace

void CreateFileTable() {
    CreateStringTable(FileTable, FileTableRows, FileTableColumns, 256, "filer.vxa", FreeHeap() - 1000);
}

void DisposeFileTable() { DisposeStringTable(FileTable, true); }

void SetFileRow(std::uint16_t row, const FileRecord &entry) {
    SetTableText(FileTable, row, FileColumnName, entry.DosName.Text());
    SetTableText(FileTable, row, FileColumnDescription, entry.Description.Text());
    SetTableText(FileTable, row, FileColumnDisks,
                 "[" + TwoDigits(entry.DiskNumber) + "/" + TwoDigits(entry.DiskCount) + "]");
    SetTableText(FileTable, row, FileColumnTag, "FALSE");
    SetTableText(FileTable, row, FileColumnSize, std::to_string(entry.ByteSize.Get()));
    SetTableText(FileTable, row, FileColumnDate, DateText(entry.UploadStamp.Get()));
}

bool FileRowTagged(std::uint16_t row) { return GetTableText(FileTable, row, FileColumnTag) == "TRUE"; }
