#include "transfer/delete_entries.h"

#include <string>
#include <vector>

#include "dos/files.h"
#include "dos/runtime_error.h"
#include "filebase/data_file.h"
#include "kit/console.h"
#include "transfer/tagged_rows.h"
#include "ui/screen_helpers.h"

namespace {

// Records (from 0) whose rows the erasing pass has dealt with, in the order
// visited: last row first.
std::vector<std::int64_t> Visited;

std::vector<std::int64_t> Ascending(const std::vector<std::int64_t> &descending) {
    return std::vector<std::int64_t>(descending.rbegin(), descending.rend());
}

void RemoveVisited() { RemoveRecords(DataFile, Ascending(Visited)); }

void EraseTaggedDosFiles(const std::vector<std::uint16_t> &rows) {
    Visited.clear();
    SetRuntimeCleanup(RemoveVisited);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        FileRecord entry;
        ReadFileRecord(DataFile, *row - 1, entry);
        std::string name = entry.FilePath.Text();
        name += entry.DosName.Text();
        std::string line = "Deleting File: ";
        line += name;
        WriteText(line);
        DosFile file;
        if (OpenDosFile(file, name, 1)) {
            CloseDosFile(file);
            EraseDosFile(name);
        } else {
            WriteText(" Not Found.");
        }
        WriteLineEnd();
        Visited.push_back(*row - 1);
    }
    SetRuntimeCleanup(nullptr);
}

} // namespace

void DeleteTaggedEntries(bool eraseDosFiles) { DeleteEntries(TaggedRows(), eraseDosFiles); }

void DeleteEntries(const std::vector<std::uint16_t> &rows, bool eraseDosFiles) {
    WriteAt(12, 10, Blanks(56));
    WriteAt(12, 10, "Function: Cleaning Up Directory");
    WriteLineEnd();
    if (eraseDosFiles) EraseTaggedDosFiles(rows);
    std::vector<std::int64_t> records;
    records.reserve(rows.size());
    for (std::uint16_t row : rows)
        records.push_back(row - 1);
    const std::int64_t before = DosFileSize(DataFile);
    RemoveRecords(DataFile, records);
    FileCount = static_cast<std::int16_t>(FileCount - (before - DosFileSize(DataFile)));
}
