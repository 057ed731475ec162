/*
 * Fills the offline table with the files found under a search path that have no entry in DataFile,
 * checking each against a set of entry names read before the search and released after it.
 */
#include "import/offline_search.h"

#include <string>
#include <unordered_set>

#include "filebase/data_file.h"
#include "import/offline_table.h"
#include "kit/cp437.h"
#include "shell/screen_helpers.h"

namespace {

std::unordered_set<std::string> EntryNames;

void ShowSearching(const std::string &name) {
    std::string line = "Searching For: ";
    line += name;
    line += "     "; // wipes the end of a longer name shown before
    WriteAt(12, 10, line);
}

} // namespace

void LoadEntryNames(DosFile &file) {
    EntryNames.clear();
    SeekDosFile(file, 0);
    FileRecord entry;
    while (!DosFileAtEnd(file)) {
        ReadDosRecord(file, &entry);
        // Stored through UpCaseName because EntryExists looks names up in that form; a repeated
        // name is kept once.
        EntryNames.insert(UpCaseName(entry.DosName.Text()));
    }
}

void ForgetEntryNames() {
    // clear may keep the set's buckets, so they are swapped into a temporary that frees them.
    std::unordered_set<std::string>().swap(EntryNames);
}

bool EntryExists(std::string_view foundName) {
    return EntryNames.count(UpCaseName(foundName)) != 0;
}

void SearchOfflineFiles(std::string_view searchPath) {
    LoadEntryNames(DataFile);
    // The next row to fill, counted from 1: three new files leave it at 4.
    FileCount = 1;
    SearchRec found;
    bool more = FindFirst(searchPath, AttrAnyFile, found);
    while (more && FileCount <= static_cast<std::int16_t>(OfflineTableRows)) {
        ShowSearching(found.Name);
        if (!EntryExists(found.Name)) {
            SetOfflineRow(static_cast<std::uint16_t>(FileCount), found);
            ++FileCount;
        }
        more = FindNext(found);
    }
    ForgetEntryNames();
}
