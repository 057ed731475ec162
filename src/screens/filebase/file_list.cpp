#include "screens/filebase/file_list.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "board/area_dir.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "host/program_stop.h"
#include "plan/refusals.h"
#include "screens/filebase/edit_entries.h"
#include "screens/transfer/delete_entries.h"
#include "screens/transfer/destination.h"
#include "tui/colours.h"
#include "tui/console.h"
#include "tui/pick.h"
#include "tui/screen_helpers.h"

std::uint16_t ListMode = 0;
std::int16_t TagCount = 0;
std::int64_t TagSize = 0;

namespace {

// The area whose list is shown, for a reading again.
const AreaRecord *ListedArea = nullptr;

// Records read at a time while the list is filled: a read per record would
// cost more than building its row.
constexpr int LoadBlock = 256;

std::string PadRight(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

std::string PadLeft(const std::string &text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Fills FileTable from DataFile, showing its progress. False, after its
// message and a key, when there is no data file or no entry; the data file and
// the table are then gone.
bool LoadFileList(const AreaRecord &area) {
    TagSize = 0;
    DrawTitleFrame();
    WriteAt(33, 7, Blanks(49));
    WriteAt(10, 10, Blanks(49));
    WriteAt(10, 10, "Function: Scanning Directory [" + area.Name.Text() + "]");
    WriteAt(10, 11, "          Scanning File [");
    TagCount = 0;
    if (!OpenDataFile(DataFile, DataFileName(area))) {
        DrawTitleFrame();
        WriteAt(25, 10, "This Area has no Data File Associated with it.");
        WaitForKey();
        return false;
    }
    FileCount = 1;
    CreateFileTable();
    const auto rows =
        static_cast<std::int16_t>(std::min<std::int64_t>(DosFileSize(DataFile), FileTableRows));
    std::vector<FileRecord> block(LoadBlock);
    while (FileCount <= rows) {
        const auto n = static_cast<std::size_t>(std::min<int>(LoadBlock, rows - FileCount + 1));
        ReadFileRecords(DataFile, block.data(), n);
        for (std::size_t k = 0; k < n; ++k) {
            SetFileRow(static_cast<std::uint16_t>(FileCount), block[k]);
            WriteAt(35, 11, std::to_string(FileCount) + "]");
            ++FileCount;
        }
    }
    if (FileCount == 1) {
        DrawTitleFrame();
        WriteAt(15, 8, "No Files in Area [" + area.Name.Text() + "]");
        WaitForKey();
        CloseDosFile(DataFile);
        DisposeFileTable();
        return false;
    }
    --FileCount;
    return true;
}

void DrawFileListScreen(const AreaRecord &area) {
    SetBackground(WorkingBackground);
    SetForeground(WorkingForeground);
    ClearRegion();
    SetBackground(Black);
    SetForeground(White);
    WriteAt(24, 1, "Vantorix v1.40 File Base Editor v1.3");
    SetBackground(WorkingBackground);
    SetForeground(WorkingForeground);
    WriteAt(23, 1, "\xB3");
    WriteAt(60, 1, "\xB3");
    WriteAt(23, 2, "\xD4" + std::string(36, '\xCD') + "\xBE");
    static const char *const headers[] = {
        "    FileName      Date                   Description",
        "    FileName    Disks                    Description",
        "    FileName     Size                    Description",
    };
    WriteAt(3, 3, headers[ListMode % 3]);
    // Ten places before the title band's bar at column 23.
    WriteAt(1, 1, "Free Space: " + ByteCountText(FreeSpaceOfPath(area.FilePath.Text()), 10));
    WriteAt(1, 25,
            "Total Files: " + PadLeft(std::to_string(FileCount), 4) +
                " [TAB]=Tag  [DEL]=Delete  [INS]=Move  [ENTER]=Edit [[]=Toggle");
    // Nine places to the screen's edge: a tenth would land on the next row.
    WriteAt(62, 1, "Tag Size: " + ByteCountText(TagSize, 9));
}

void ToggleTag(std::uint16_t row) {
    std::string size = GetTableText(FileTable, row, FileColumnSize);
    auto value = static_cast<std::int32_t>(std::strtol(size.c_str(), nullptr, 10));
    if (FileRowTagged(row)) {
        --TagCount;
        SetTableText(FileTable, row, FileColumnTag, "FALSE");
        TagSize -= value;
    } else {
        KeepFileRowEntry(DataFile, row);
        SetTableText(FileTable, row, FileColumnTag, "TRUE");
        ++TagCount;
        TagSize += value;
    }
}

void CloseFileList() {
    CloseDosFile(DataFile);
    DisposeFileTable();
}

// What another program's use of the data file made of an operation: the list
// as it was when nothing was granted, read again when its rows changed. False
// when the list is gone (read again, it has no data file or no entry).
bool TakeListCheck(ListCheck check) {
    return check != ListCheck::Changed || ReadFileListAgain();
}

// The screen loop of one loading; true when the list must be built anew.
bool RunFileList(const AreaRecord &area) {
    PickSearchMode = 4;
    std::uint16_t choice = 1;
    for (;;) {
        if (choice > static_cast<std::uint16_t>(FileCount))
            choice = static_cast<std::uint16_t>(FileCount);
        DrawFileListScreen(area);
        if (!PickWindow(FileRowText, static_cast<std::uint16_t>(FileCount), 2, 4, 79, 24, true,
                        PickColours, "", choice))
            StopWithMessage("Unable to execute PickWindow -Not Enough Memory-");
        switch (PickCommand) {
        case CmdEnter:
            if (!EditEntries(static_cast<std::uint16_t>(choice - 1)) &&
                !TakeListCheck(ListCheck::Changed))
                return false;
            break;
        case CmdTab:
            ToggleTag(choice);
            ++choice;
            break;
        case CmdIns:
            if (TagCount > 0) {
                const ListCheck check = PickDestinationConference(false).Move.Check;
                if (check != ListCheck::Passed) {
                    if (!TakeListCheck(check)) return false;
                    break;
                }
                CloseFileList();
                return true;
            }
            break;
        case CmdDel:
            DrawTitleFrame();
            if (TagCount > 0 && OperationMayStart() && AskYesNo("Delete File Entries?", 30, 10)) {
                const ListCheck check = DeleteTaggedEntries(AskYesNo("Delete DOS Files?", 30, 11));
                if (check != ListCheck::Passed) {
                    if (!TakeListCheck(check)) return false;
                    break;
                }
                CloseFileList();
                return true;
            }
            break;
        case CmdBracket:
            ListMode = static_cast<std::uint16_t>((ListMode + 1) % 3);
            break;
        default:
            DrawTitleFrame();
            WriteAt(25, 10, "Working...");
            CloseFileList();
            return false;
        }
    }
}

} // namespace

std::string FileRowText(std::uint16_t item) {
    std::string tag = GetTableText(FileTable, item, FileColumnTag);
    std::string name = PadRight(GetTableText(FileTable, item, FileColumnName), 12);
    std::string description = PadRight(GetTableText(FileTable, item, FileColumnDescription), 44);
    std::string middle;
    switch (ListMode) {
    case 2:
        middle = SizeColumnText(GetTableText(FileTable, item, FileColumnSize));
        break;
    case 1:
        middle = GetTableText(FileTable, item, FileColumnDisks);
        break;
    default:
        middle = GetTableText(FileTable, item, FileColumnDate);
        break;
    }
    if (tag == "TRUE") {
        PickRowAlternate = true;
        return "[ " + name + " " + middle + " " + description + "     ]";
    }
    PickRowAlternate = false;
    return "  " + name + " " + middle + " " + description + "      ";
}

namespace {

// A row as the list loaded it: its record's digest, its place, its tag and
// (tagged) its entry's digest.
struct LoadedRow {
    std::uint64_t Record;
    std::int32_t Row;
    bool Tagged;
    std::uint64_t Entry;
    bool operator<(const LoadedRow &other) const {
        return std::tie(Record, Row) < std::tie(other.Record, other.Row);
    }
};

// The tags whose record another program rewrote go to rows left over that
// hold their entry, whatever else was changed in it (a download) — but only
// where no more rows hold an entry than tags were set on it: entries alike
// are told apart by nothing else, and a tag is never guessed.
void TagRewrittenEntries(const std::vector<LoadedRow> &left, const std::vector<bool> &taken) {
    std::map<std::uint64_t, int> tags, rows;
    for (const LoadedRow &row : left)
        if (row.Tagged && row.Entry != 0) ++tags[row.Entry];
    for (std::int32_t r = 1; r <= FileCount; ++r)
        if (!taken[static_cast<std::size_t>(r)] && tags.count(FileRowEntryDigests[r - 1]))
            ++rows[FileRowEntryDigests[r - 1]];
    for (std::int32_t r = 1; r <= FileCount; ++r) {
        const std::uint64_t entry = FileRowEntryDigests[r - 1];
        if (!taken[static_cast<std::size_t>(r)] && tags.count(entry) && rows[entry] <= tags[entry])
            ToggleTag(static_cast<std::uint16_t>(r));
    }
}

} // namespace

bool ReadFileListAgain() {
    // What each row stood for as loaded: its record, a tagged one its entry.
    std::vector<LoadedRow> loaded;
    for (std::int32_t r = 1; r <= FileCount; ++r) {
        const bool tagged = FileRowTagged(static_cast<std::uint16_t>(r));
        loaded.push_back(
            {FileRowDigests[r - 1], r, tagged, tagged ? FileRowEntryDigests[r - 1] : 0});
    }
    std::sort(loaded.begin(), loaded.end());
    CloseFileList();
    FileRowEntriesAtLoad = true;
    const bool read = LoadFileList(*ListedArea);
    FileRowEntriesAtLoad = false;
    if (!read) return false;
    // A row whose record is one the list loaded stands for the row it was
    // loaded in, and takes its tag or none. Rows of one record (entries
    // alike to the byte) keep their order: the first old row goes to the
    // first such row now.
    std::vector<bool> taken(static_cast<std::size_t>(FileCount) + 1, false);
    for (std::int32_t r = 1; r <= FileCount; ++r) {
        const std::uint64_t record = FileRowDigests[r - 1];
        const auto found =
            std::lower_bound(loaded.begin(), loaded.end(), LoadedRow{record, 0, false, 0});
        if (found == loaded.end() || found->Record != record) continue;
        if (found->Tagged) ToggleTag(static_cast<std::uint16_t>(r));
        loaded.erase(found);
        taken[static_cast<std::size_t>(r)] = true;
    }
    TagRewrittenEntries(loaded, taken);
    return true;
}

void FileList(std::uint16_t area) {
    if (!SwapFileCanBeMade(FileTableSwapFile)) return;
    const AreaRecord &record = Areas[area];
    ListedArea = &record;
    while (LoadFileList(record) && RunFileList(record)) {
    }
}
