// FileTable: the rows of the open file list, one per record of DataFile (row r
// is record r - 1), in a virtual string table of 2000 rows and 6 columns with
// the swap file "filer.vxa". It exists, with its swap file, while the file list
// is shown. A row's tag is the text "TRUE" in its tag column, compared exactly.
//
// Beside it, FileRowDigests holds the RecordDigest of each row's record as the
// list loaded it: before anything changes the records behind rows, the
// operation reads them again under its lock and compares (RowsAsLoaded), so
// that a row never stands for a record another program put in its place.
// FileRowEntryDigests holds the EntryDigest of the same record: when the list
// is read again, a tag whose record the board rewrote (a download) finds its
// entry by it. Only a tagged row needs it, so a loading leaves it 0 (not
// known) unless FileRowEntriesAtLoad, and a tag keeps it (KeepFileRowEntry):
// the list opens at the cost of one digest per row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view FileTableSwapFile = "filer.vxa";

#include "board/file_record.h"
#include "dos/files.h"
#include "dos/string_table.h"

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
// [row - 1]: the digest of the record the row was set from; as many as FileTableRows.
extern std::vector<std::uint64_t> FileRowDigests;
// [row - 1]: the EntryDigest of that record, 0 while not known; as many.
extern std::vector<std::uint64_t> FileRowEntryDigests;
// True while a loading keeps every row's EntryDigest (a list read again).
extern bool FileRowEntriesAtLoad;

void CreateFileTable();
void DisposeFileTable(); // erases the swap file
// The row's columns (untagged) and its digests, from its record.
void SetFileRow(std::uint16_t row, const FileRecord &entry);
// The digests alone, once this program has written the row's record anew.
void SetFileRowDigest(std::uint16_t row, const FileRecord &entry);
// As the row is tagged: its EntryDigest from its record in file, when not
// known yet and the record is still the one the row was loaded from.
void KeepFileRowEntry(DosFile &file, std::uint16_t row);
bool FileRowTagged(std::uint16_t row);

// What another program's use of the data file made of an operation on rows
// of the list: Passed, it went ahead or stopped for a reason of its own;
// InUse, a lock was not granted; Changed, a record is not the one its row
// was loaded from. Nothing was changed in the last two.
enum class ListCheck { Passed, InUse, Changed };

// True when the record behind every row (ascending) is the one the list
// loaded: digests holds the RecordDigest of the data file's records from
// record first (at most the first row's record) to its end, as the file is
// now. A row behind the file's end is changed; records behind the last row
// are no concern of it.
bool RowsAsLoaded(const std::vector<std::uint16_t> &rows, std::int64_t first,
                  const std::vector<std::uint64_t> &digests);
// The records behind rows (ascending) as the file holds them now, for a look
// that changes nothing and takes no lock (the check of a move's
// destination); false when a row lies behind the file's end or its record is
// not the one the list loaded. The change itself compares again under its
// lock (RowsAsLoaded).
bool ReadRowsAsLoaded(DosFile &file, const std::vector<std::uint16_t> &rows,
                      std::vector<FileRecord> &records);
