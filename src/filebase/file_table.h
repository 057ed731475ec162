// FileTable: the rows of the open file list, one per record of DataFile (row r
// is record r - 1), in a virtual string table of 2000 rows and 6 columns with
// the swap file "filer.vxa". It exists, with its swap file, while the file list
// is shown. A row's tag is the text "TRUE" in its tag column, compared exactly.
#pragma once

#include <cstdint>
#include <string>

#include "filebase/file_record.h"
#include "kit/string_table.h"

constexpr std::uint16_t FileTableRows = 2000;

enum : std::uint16_t {
    FileColumnName = 0,        // DosName
    FileColumnDescription = 1, // Description
    FileColumnDisks = 2,       // "[dd/dd]"
    FileColumnTag = 3,         // "TRUE" or "FALSE"
    FileColumnSize = 4,        // ByteSize in decimal
    FileColumnDate = 5,        // DateText of UploadStamp
    FileTableColumns = 6,
};

extern StringTable *FileTable;

void CreateFileTable();
void DisposeFileTable(); // erases the swap file
void SetFileRow(std::uint16_t row, const FileRecord &entry);
bool FileRowTagged(std::uint16_t row);
