/*
 * Fills OfflineTable with the directory entries that DataFile does not list. The names of the data
 * file are loaded first, asked for each entry found, and forgotten at the end.
 */
#include "screens/import/offline_search.h"

#include <string>

#include "board/data_file.h"
#include "board/offline_lookups.h"
#include "board/offline_table.h"
#include "dos/find.h"
#include "dos/listing.h"
#include "tui/screen_helpers.h"

namespace {

void ShowSearching(const std::string &name) {
    std::string line = "Searching For: ";
    line += name;
    line += "     "; // wipes the end of a longer name shown before
    WriteAt(12, 10, line);
}

// What the search finds that an entry must never name.
bool NeverOffered(std::string_view dir, const std::string &name) {
    return IsDosDeviceName(name) || DosLinkLeadsOut(std::string(dir) + name);
}

} // namespace

void SearchOfflineFiles(std::string_view searchPath) {
    // Keeps the separator, so a name can follow directly: "C:\UP\*.*" gives "C:\UP\". Without a
    // separator, npos + 1 wraps to 0 and dir is empty.
    const std::string_view dir = searchPath.substr(0, searchPath.find_last_of("\\/:") + 1);
    LoadEntryNames(DataFile);
    FileCount = 1;
    SearchRec found;
    bool more = FindFirst(searchPath, AttrAnyFile, found);
    // Filling row 2000 makes FileCount 2001, which ends the search.
    while (more && FileCount <= static_cast<std::int16_t>(OfflineTableRows)) {
        ShowSearching(found.Name);
        if (!EntryExists(found.Name) && !NeverOffered(dir, found.Name)) {
            SetOfflineRow(static_cast<std::uint16_t>(FileCount), found);
            ++FileCount;
        }
        more = FindNext(found);
    }
    ForgetEntryNames();
}
