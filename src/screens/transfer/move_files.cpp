#include "screens/transfer/move_files.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "board/area_dir.h"
#include "board/conference.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "board/removal_point.h"
#include "dos/disk.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "plan/file_steps.h"
#include "plan/operation.h"
#include "plan/refusals.h"
#include "plan/run_plan.h"
#include "screens/transfer/move_outcome.h"
#include "screens/transfer/move_shown.h"
#include "screens/transfer/plan_screens.h"
#include "screens/transfer/tagged_rows.h"
#include "tui/console.h"
#include "tui/screen_helpers.h"
#include "tui/terminal.h"

namespace {

// A move stopped part-way: the file being moved goes back unless its entry is
// recorded, and the plan shrinks to the files moved so far, which it then
// finishes — their sources erased, their entries out of the source. If the
// take-back fails too, the plan on the disk is finished at the next start.
class TaggedFilesMove final : public PlanOperation {
  public:
    TaggedFilesMove() : PlanOperation(DataFile, DestDataFile) {}
    void CleanUp() override { TakeBackRun(Current, Planned, Run, Source, Dest); }
};

const PlanShow MoveShown{ShowMoving, ShowCopied, ShowCleaningUp, nullptr, nullptr};

// Under the locks: the source's records from the first tagged row's on as
// they are now, compared with the rows, and the destination's length. False,
// with no entry planned, when a row no longer stands for its record.
bool PlanMove(std::uint16_t destConference, std::uint16_t destArea,
              const std::vector<std::uint16_t> &rows, Plan &plan) {
    const AreaRecord &dest = DestAreas[destArea];
    plan = Plan{};
    plan.Kind = PlanKind::FileMove;
    plan.From = {SourceConference, SourceArea, Areas[SourceArea].Name.Text()};
    plan.To = {destConference, destArea, dest.Name.Text()};
    plan.DestPath = dest.FilePath.Text();
    plan.Source = PlanDataFile(DataFileName(Areas[SourceArea]), DataFile);
    plan.Dest = PlanDataFile(DataFileName(dest), DestDataFile);
    plan.SourceRecords = DosFileSize(DataFile);
    const std::int64_t first = rows.front() - 1;
    plan.Digests = RemovalDigestsFrom(DataFile, first, plan.SourceRecords);
    if (!RowsAsLoaded(rows, first, plan.Digests.Records)) return false;
    for (std::uint16_t row : rows) {
        if (row > plan.SourceRecords) return false; // unguarded only
        FileRecord entry;
        ReadFileRecord(DataFile, row - 1, entry);
        plan.Entries.push_back(PlanEntryMove(entry, row - 1, plan.DestPath));
    }
    return true;
}

std::string NamesakeLine(const FileRecord &entry, const char *what, const std::string &destPath) {
    std::string line = "  File: ";
    line += entry.DosName.Text();
    line += what;
    line += destPath;
    return line;
}

// The free space has fourteen places before "Not enough disk space." at
// column 49, the required space ten before "Choose Another Area.". Shown
// scaled, the free space is cut down and the required rounded up, so that a
// refused move never reads as one that fits.
std::string FreeBytes(std::int64_t n) {
    return ByteCountText(n, 14, " Bytes", Rounding::Down);
}
std::string RequiredBytes(std::int64_t n) {
    return ByteCountText(n, 10, " Bytes", Rounding::Up);
}

// One tagged file's part of the check: false when its namesake is there, or
// when a file tagged before it goes to the same name (landing counts the files
// that go to each name, as DOS compares names), which its copy or rename would
// meet. The name gets its line once, at the second file. A file the board's
// user cannot take out of its directory is named in unmovable (the first).
bool CheckTaggedFile(const FileRecord &entry, const std::string &destPath, std::int64_t &required,
                     std::map<std::string, int> &landing, std::string &unmovable) {
    const std::string source = FullDosName(entry);
    DosFile file;
    if (!OpenDosFile(file, source, 1)) {
        std::string line = "  File: ";
        line += source;
        line += " does not exist.";
        WriteLine(line);
        return true;
    }
    if (!DosFileMovable(source)) {
        WriteLine("  File: " + source + " can not be moved out of its directory.");
        if (unmovable.empty()) unmovable = source;
    }
    // Counted as the move will go, so the space counted is the space the copies take.
    if (!MovesByRename(source, FullDosName(destPath, entry.DosName.Text())))
        required += DosFileBytes(file) + 1;
    CloseDosFile(file);
    // Anything of that name counts, a read-only file too: a copy must never
    // replace a file the check could not open.
    const bool there = DosNameExists(FullDosName(destPath, entry.DosName.Text()));
    if (there) WriteLine(NamesakeLine(entry, " exists on ", destPath));
    const int landed = ++landing[UpCaseName(entry.DosName.Text())];
    if (landed == 2) WriteLine(NamesakeLine(entry, " is tagged twice for ", destPath));
    return !there && landed == 1;
}

// A rename or a copy into a directory that is not there, or that the
// board's user cannot write, would stop the move part-way. Asked only of a
// drive that is there: one that is not has no free space, which refuses the
// move already.
enum class DestDir { Usable, Missing, Shut };

DestDir DestDirState(const std::string &destPath) {
    const int drive = DriveOfPath(destPath);
    if (drive < 0 || !DriveExists(drive)) return DestDir::Usable;
    if (!DosDirectoryExists(destPath)) return DestDir::Missing;
    return DosDirectoryWritable(destPath) ? DestDir::Usable : DestDir::Shut;
}

// Row 10 the message and the name behind it where they fit there, else the
// name beneath on row 11; then "Please Choose another Area.", each row 74
// wide as the check's other messages are.
void WriteRefusalNaming(const std::string &message, const std::string &name,
                        const std::string &remedy = "Please Choose another Area.") {
    const auto row = [](std::string text) {
        text.resize(std::max<std::size_t>(text.size(), 74), ' ');
        return text;
    };
    const std::string last = "         " + remedy;
    if (message.size() + 1 + name.size() <= 71) {
        WriteAt(10, 10, row(message + " " + name));
        WriteAt(10, 11, row(last));
        WriteAt(10, 12, Blanks(74));
        return;
    }
    WriteAt(10, 10, row(message));
    WriteAt(10, 11, row("         " + name));
    WriteAt(10, 12, row(last));
}

} // namespace

bool CheckDestination(std::uint16_t destArea, const std::vector<FileRecord> &tagged,
                      bool &destFileExists, std::string *unmovable) {
    DrawTitleFrame();
    WriteAt(12, 10, "Function: Checking Free Drive Space & Existance of Files");
    WriteAt(12, 11, "Free Disk Space:");
    const std::string destPath = DestAreas[destArea].FilePath.Text();
    const std::int64_t free = FreeSpaceOfPath(destPath);
    WriteAt(29, 11, FreeBytes(free));
    WriteAt(12, 12, "Required Disk Space: 0 Bytes");
    std::int64_t required = 0;
    bool result = true;
    WriteLineEnd();
    WriteLineEnd();
    const DestDir dir = DestDirState(destPath);
    if (dir != DestDir::Usable) {
        WriteLine("  Directory: " + destPath +
                  (dir == DestDir::Missing ? " does not exist." : " can not be written."));
        result = false;
    }
    std::map<std::string, int> landing;
    std::string firstUnmovable;
    for (const FileRecord &entry : tagged) {
        if (!CheckTaggedFile(entry, destPath, required, landing, firstUnmovable)) {
            result = false;
            destFileExists = true;
        }
    }
    if (!firstUnmovable.empty()) result = false;
    if (unmovable) *unmovable = firstUnmovable;
    WriteAt(33, 12, RequiredBytes(required));
    if (free < required) {
        WriteAt(49, 11, "Not enough disk space.");
        WriteAt(49, 12, "Choose Another Area.");
        WaitForKey();
        result = false;
    }
    return result;
}

namespace {

// Nothing moved: the locks go (before the note, if any, waits for its key)
// and so does the destination data file.
MoveOutcome StopBeforeTheMove(TaggedFilesMove &move, ListCheck check,
                              const NoteLines *note = nullptr) {
    move.ReleaseLocks();
    CloseDosFile(DestDataFile);
    if (note != nullptr) ShowNote(*note);
    return {.Done = false, .Check = check};
}

} // namespace

MoveOutcome MoveTaggedRecords(std::uint16_t destConference, std::uint16_t destArea) {
    const AreaRecord &dest = DestAreas[destArea];
    WriteAt(12, 10, Blanks(61));
    WriteAt(12, 10, "Function: Prepping For File Moves");
    if (!OpenDataFile(DestDataFile, DataFileName(dest))) {
        WriteLine("Conference has no Data File Associated with it. ");
        ReadLine();
        EndProgram(1);
    }
    const std::vector<std::uint16_t> rows = TaggedRows();
    if (rows.empty()) return {.Done = true, .Check = ListCheck::Passed};
    // The data files' locks are held from the re-check until the entries are
    // out of the source: the finishing decides by what the plan recorded of
    // the source's records and of the destination's length, which another
    // writer that honours the locks then cannot change. A copy across drives
    // keeps them all held for as long as it takes; no key is waited for
    // meanwhile.
    TaggedFilesMove move;
    const OperationLocks locks = move.TakeLocks(rows.front() - 1, true);
    if (locks == OperationLocks::PlanHeld)
        return StopBeforeTheMove(move, ListCheck::InUse, &AnotherOperationNote);
    if (locks == OperationLocks::DataFileHeld)
        return StopBeforeTheMove(move, ListCheck::InUse, &DataFileInUseNote);
    if (!PlanMove(destConference, destArea, rows, move.Current))
        return StopBeforeTheMove(move, ListCheck::Changed, &DataFileChangedNote);
    if (!move.WriteItsPlan()) {
        const MoveOutcome refused = StopBeforeTheMove(move, ListCheck::Passed);
        RefuseWhilePlanStands();
        return refused;
    }
    const RunEnd end = move.RunItsPlan(MoveShown);
    if (end == RunEnd::Refused) {
        move.CleanUp();
        StopWithMessage("MOVE ERROR!!!!!");
    }
    if (end == RunEnd::Unexplained) StopWithPlanKept();
    FileCount = static_cast<std::int16_t>(FileCount - std::ssize(move.Current.Entries));
    return {.Done = true, .Check = ListCheck::Passed};
}

MoveOutcome MoveTaggedFiles(std::uint16_t destConference, std::uint16_t destArea) {
    // A destination whose data file is the source's under another spelling
    // lists the same entries: it is the source area itself.
    if ((destConference == SourceConference && destArea == SourceArea) ||
        IsSameDataFile(DataFile, DataFileName(DestAreas[destArea]))) {
        RefuseSameArea();
        return {};
    }
    if (!FilePathFitsEntry(DestAreas[destArea])) {
        RefuseLongDestPath();
        return {};
    }
    // The check looks at the tagged rows' records: one that another program
    // changed, or that the file no longer reaches, is not what was tagged.
    std::vector<FileRecord> tagged;
    if (!ReadRowsAsLoaded(DataFile, TaggedRows(), tagged)) {
        ShowNote(DataFileChangedNote);
        return {.Done = false, .Check = ListCheck::Changed};
    }
    bool destFileExists = false;
    std::string unmovable;
    if (CheckDestination(destArea, tagged, destFileExists, &unmovable)) {
        const MoveOutcome moved = MoveTaggedRecords(destConference, destArea);
        if (!moved.Done) return moved;
        CloseDosFile(DestDataFile);
        WriteAt(12, 10, Blanks(53));
        DropTypedKeys();
        return moved;
    }
    const std::string destPath = DestAreas[destArea].FilePath.Text();
    const DestDir dir = destFileExists ? DestDir::Usable : DestDirState(destPath);
    if (dir == DestDir::Shut || (dir == DestDir::Usable && !destFileExists && !unmovable.empty())) {
        if (dir == DestDir::Shut)
            WriteRefusalNaming("Message: Destination Directory Can Not Be Written:", destPath);
        else
            WriteRefusalNaming("Message: Tagged File Can Not Be Moved:", unmovable,
                               "Its Directory Can Not Be Written.");
        WaitForKey();
        return {};
    }
    WriteAt(10, 10,
            destFileExists
                ? "Message: 1 or More Files Exists on the Destination Directory              "
            : dir == DestDir::Missing
                ? "Message: Destination Directory does not exist.                            "
                : "         Message: NOT Enough Free Space on Destination Drive.             ");
    WriteAt(10, 11,
            dir == DestDir::Missing
                ? "         Please Choose another Area.                                      "
                : Blanks(74));
    WriteAt(10, 12, Blanks(74));
    WaitForKey();
    return {};
}
