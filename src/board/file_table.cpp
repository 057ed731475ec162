/*
 * Keeps the rows of the file list as text in a virtual string table and, in two vectors beside it,
 * digests that tie each row to the record it was set from. CreateFileTable has to run before rows
 * are set; it sizes both vectors so that row r uses index r - 1. SetFileRow fills text and digests
 * together, and RowsAsLoaded and ReadRowsAsLoaded later compare the file's present state with
 * those digests.
 */
#include "board/file_table.h"

#include <cstdio>

#include "board/data_file.h"
#include "board/record_digest.h"

StringTable *FileTable = nullptr;
std::vector<std::uint64_t> FileRowDigests;
std::vector<std::uint64_t> FileRowEntryDigests;
bool FileRowEntriesAtLoad = false;

namespace {

// "[dd/dd]": each number with a leading 0 when it has one digit.
std::string DisksText(int number, int count) {
    char text[16];
    std::snprintf(text, sizeof text, "[%02d/%02d]", number, count);
    return text;
}

// withEntry false leaves the entry's digest not known (0) until a tag wants it.
void KeepRowDigests(std::uint16_t row, const FileRecord &entry, bool withEntry) {
    // Row 0 would wrap round to a huge index, and without a created table the vectors are empty;
    // the range test turns both cases into no action.
    if (!RecordsGuarded || row < 1 || row > FileRowDigests.size()) return;
    FileRowDigests[row - 1u] = RecordDigest(entry);
    FileRowEntryDigests[row - 1u] = withEntry ? EntryDigest(entry) : 0;
}

} // namespace

void CreateFileTable() {
    CreateStringTable(FileTable, FileTableRows, FileTableColumns, 256, FileTableSwapFile,
                      FreeHeap() - 1000);
    FileRowDigests.assign(FileTableRows, 0);
    FileRowEntryDigests.assign(FileTableRows, 0);
}

void DisposeFileTable() {
    DisposeStringTable(FileTable, true);
    FileRowDigests.clear();
    FileRowEntryDigests.clear();
}

void SetFileRow(std::uint16_t row, const FileRecord &entry) {
    SetTableText(FileTable, row, FileColumnName, entry.DosName.Text());
    SetTableText(FileTable, row, FileColumnDescription, entry.Description.Text());
    SetTableText(FileTable, row, FileColumnDisks, DisksText(entry.DiskNumber, entry.DiskCount));
    // Setting a row again drops its tag, so a caller that wants to keep it must tag the row anew.
    SetTableText(FileTable, row, FileColumnTag, "FALSE");
    SetTableText(FileTable, row, FileColumnSize, std::to_string(entry.ByteSize.Get()));
    SetTableText(FileTable, row, FileColumnDate, DateText(entry.UploadStamp.Get()));
    KeepRowDigests(row, entry, FileRowEntriesAtLoad);
}

void KeepFileRowEntry(DosFile &file, std::uint16_t row) {
    if (!RecordsGuarded || row < 1 || row > FileRowDigests.size()) return;
    if (FileRowEntryDigests[row - 1u] != 0 || row > DosFileSize(file)) return;
    FileRecord entry;
    ReadFileRecord(file, row - 1, entry);
    // If the record was replaced since the loading, the entry digest stays 0 instead of describing
    // a different entry.
    if (RecordDigest(entry) == FileRowDigests[row - 1u])
        FileRowEntryDigests[row - 1u] = EntryDigest(entry);
}

void SetFileRowDigest(std::uint16_t row, const FileRecord &entry) {
    // With the old record digest left in place, the next RowsAsLoaded would take this program's
    // own write for a foreign change.
    KeepRowDigests(row, entry, true);
}

bool FileRowTagged(std::uint16_t row) {
    return GetTableText(FileTable, row, FileColumnTag) == "TRUE";
}

bool RowsAsLoaded(const std::vector<std::uint16_t> &rows, std::int64_t first,
                  const std::vector<std::uint64_t> &digests) {
    if (!RecordsGuarded) return true;
    for (std::uint16_t row : rows) {
        // The index into digests, which begins at record first: row 8 with first 5 looks at
        // digests[2]. A row before first gives a negative index and counts as changed.
        const std::int64_t at = static_cast<std::int64_t>(row) - 1 - first;
        if (row < 1 || row > FileRowDigests.size() || at < 0 ||
            at >= static_cast<std::int64_t>(digests.size()) ||
            digests[static_cast<std::size_t>(at)] != FileRowDigests[row - 1u])
            return false;
    }
    return true;
}

bool ReadRowsAsLoaded(DosFile &file, const std::vector<std::uint16_t> &rows,
                      std::vector<FileRecord> &records) {
    records.clear();
    const std::int64_t count = DosFileSize(file);
    for (std::uint16_t row : rows) {
        // On false, records may already hold the rows before the failing one; it is complete only
        // on true.
        if (row < 1 || row > count || row > FileRowDigests.size()) return false;
        FileRecord entry;
        ReadFileRecord(file, row - 1, entry);
        if (RecordsGuarded && RecordDigest(entry) != FileRowDigests[row - 1u]) return false;
        records.push_back(entry);
    }
    return true;
}
