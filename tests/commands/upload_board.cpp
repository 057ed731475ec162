/*
 * Lays out on disk the board that the `vfedit add` tests run against, runs the command on it in a
 * child, and gives the values that its result is compared with. UploadBoard's constructor writes
 * areas and data files, then the uploads, and sets the uploads' times last, since a file written
 * later would look fresh. RunAdd and ClockStamp share one clock start, so the stamps that a test
 * expects follow from counting the command's readings of the time. LightPicture, taken before and
 * after a run, shows what changed.
 */
#include "commands/upload_board.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "dos/clock.h"
#include "dos/locks.h"
#include "mkboard/archives.h"

namespace fs = std::filesystem;

namespace {

// 64 bits wide, since 3 * GiB is 3221225472, more than an int holds.
constexpr std::uint64_t GiB = std::uint64_t(1) << 30;

// Throws, so a board that could not be set up stops the test before the command runs on it.
void Must(bool done, const std::string &what) {
    if (!done) throw std::runtime_error("cannot write " + what);
}

} // namespace

UploadBoard::UploadBoard() {
    WriteAreas(1, {MakeArea("New Uploads", "C:\\FILES\\NEW\\", "C:\\DATA\\NEW"),
                   MakeArea("Games", "D:\\GAMES\\", "C:\\DATA\\GAMES")});
    WriteAreas(2,
               {MakeArea("Long Path", "C:\\FILES\\A_LONG_DIRECTORY\\ANOTHER_LONG_ONE\\AND_MORE\\",
                         "C:\\DATA\\LONG"),
                MakeArea("No Data File", "C:\\FILES\\NODATA\\", "C:\\DATA\\NODATA"),
                MakeArea("Drive E", "E:\\FILES\\", "C:\\DATA\\DRIVEE"),
                MakeArea("Gone", "C:\\FILES\\GONE\\", "C:\\DATA\\GONE")});
    Old = {MakeEntry({.DosName = "OLD.ZIP",
                      .FilePath = "C:\\FILES\\NEW\\",
                      .Description = "Entered long ago",
                      .ByteSize = 100,
                      .UploadStamp = BoardStamp,
                      .ValidationStamp = BoardStamp,
                      .Uploader = "Sysop"})};
    WriteEntries("DATA/NEW.dir", Old);
    WriteEntries("DATA/GAMES.dir", {});
    // NODATA is left out on purpose: its area needs a missing data file, not an empty one.
    for (const char *name : {"DATA/LONG.dir", "DATA/DRIVEE.dir", "DATA/GONE.dir"})
        WriteEntries(name, {});
    // 100 bytes, the ByteSize of its entry in Old, so file and entry agree.
    WriteFile("FILES/NEW/OLD.ZIP", 100);
    Must(WriteHostFileOfSize(Path("FILES/NEW/BIG.ISO"), 3 * GiB), "BIG.ISO");
    Must(WriteArchive(
             Path("FILES/NEW/DIZ.ZIP"), ArchiveKind::Zip,
             {{"DOOM.EXE", "MZ"}, {"FILE_ID.DIZ", "Doom v1.9 shareware\r\nid Software\r\n"}}),
         "DIZ.ZIP");
    Must(WriteArchive(Path("FILES/NEW/NODIZ.ZIP"), ArchiveKind::Zip, {{"README.TXT", "read me"}}),
         "NODIZ.ZIP");
    Must(WriteHostFile(Path("FILES/NEW/LISTED.TXT"), "a text"), "LISTED.TXT");
    // No archive, so its description can only come from FILES.BBS, which spells the name in upper
    // case.
    Must(WriteHostFile(Path("FILES/NEW/lower.zip"), "not an archive"), "lower.zip");
    Must(
        WriteHostFile(Path("FILES/NEW/FILES.BBS"),
                      "LISTED.TXT  A text from the list\r\nLOWER.ZIP   Lower case on the host\r\n"),
        "FILES.BBS");
    Must(WriteHostFile(Path("FILES/NEW/descript.ion"), "OTHER.ZIP from 4DOS\r\n"), "descript.ion");
    fs::create_directories(Path("FILES/NEW/SUBDIR"));
    Must(WriteHostFile(Path("FILES/NEW/.vfedit-part-MOVED.ZIP"), "half a copy"), "a partial copy");
    Must(WriteArchive(Path("DRIVE_D/GAMES/CAF\u00c9.ZIP"), ArchiveKind::Zip,
                      {{"FILE_ID.DIZ", "Caf\x82 games\r\n"}}),
         "CAFÉ.ZIP");
    // This file and the next wait in areas that are refused, so a refusal cannot be mistaken for a
    // folder with nothing to import.
    WriteFile("FILES/NODATA/FOUND.ZIP", 5);
    WriteFile("FILES/A_LONG_DIRECTORY/ANOTHER_LONG_ONE/AND_MORE/FOUND.ZIP", 5);
    QuietUploads(*this, "FILES");
    QuietUploads(*this, "DRIVE_D");
}

void QuietUploads(const TestBoard &board, const std::string &below, int secondsAgo) {
    // is_regular_file follows a link, hence the second test below, and AT_SYMLINK_NOFOLLOW keeps
    // utimensat from reaching a link's target.
    const timespec then{std::time(nullptr) - secondsAgo, 0};
    const timespec times[2] = {then, then};
    for (const auto &entry : fs::recursive_directory_iterator(board.Path(below)))
        if (entry.is_regular_file() && !entry.is_symlink())
            Must(utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW) == 0,
                 "the time of " + entry.path().string());
}

// Reading 3 gives 3:00:06. Readings 0 to 29 stay within the minute; 30 would pass second 60 to
// Stamp.
std::uint32_t ClockStamp(int reading) {
    return Stamp(2026, 12, 25, 3, 0, 2 * reading);
}

CommandRun RunAdd(const TestBoard &board, const AddOptions &options,
                  void (*hook)(AddStep, std::uint16_t, std::uint16_t),
                  const std::function<void()> &before, bool errTerminal) {
    return RunInChild(
        board.Dir.Path,
        [&] {
            // Must match ClockStamp: the same start and the same step of 2 s.
            SetClockForTests(2026, 12, 25, 3, 0, 0, 2);
            LockWaitMilliseconds = 100;
#ifdef VFEDIT_FAULT_SEAM
            AddStepHook = hook;
#else
            if (hook) return 77; // the step hook is compiled only with the seam
#endif
            // Runs after the clock, lock wait and hook are set, so it may change them for this
            // run.
            if (before) before();
            return RunAddCommand(options);
        },
        errTerminal);
}

FileRecord AddedEntry(const std::string &name, const std::string &path, std::int64_t size,
                      std::uint32_t stamp, const std::string &description) {
    // The size is capped at what the 32-bit field holds: BIG.ISO's 3221225472 becomes 2147483647.
    FileRecord entry =
        MakeEntry({.DosName = name,
                   .FilePath = path,
                   .Description = description,
                   .ByteSize = static_cast<std::int32_t>(std::min<std::int64_t>(size, 2147483647)),
                   .UploadStamp = stamp,
                   .ValidationStamp = stamp});
    return entry;
}

std::string EntryBytes(const std::vector<FileRecord> &entries) {
    return std::string(reinterpret_cast<const char *>(entries.data()),
                       entries.size() * sizeof(FileRecord));
}

std::map<std::string, std::string> LightPicture(const TestBoard &board) {
    std::map<std::string, std::string> picture;
    for (const auto &entry : fs::recursive_directory_iterator(board.Dir.Path)) {
        // The key keeps its leading slash, which ReadBytes below must not get.
        const std::string name = entry.path().string().substr(board.Dir.Path.size());
        // Asked first, because is_regular_file would answer for the link's target.
        if (entry.is_symlink())
            picture[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file() && entry.file_size() > (1 << 20))
            picture[name] = "file of " + std::to_string(entry.file_size()) + " bytes";
        else if (entry.is_regular_file())
            picture[name] = board.ReadBytes(name.substr(1));
        else
            picture[name] = entry.is_directory() ? "directory" : "special file";
    }
    return picture;
}
