/*
 * Writes a small board to disk for the caller lists. The entries are built in memory first and
 * their special fields set by position, then the area lists and data files are written, and last
 * the files they name. Sizes come from the entries, as the files on disk hold one byte.
 */
#include "commands/caller_board.h"

#include <sys/stat.h>

#include <stdexcept>

#include "commands/report_board.h"

namespace {

FileRecord Entry(const std::string &name, std::int32_t size, const std::string &description,
                 const std::string &path = "C:\\FILES\\UTIL\\") {
    return BoardEntry(name, path, size, description);
}

} // namespace

CallerBoard::CallerBoard() {
    std::vector<FileRecord> util = {
        Entry("A.ZIP", 100, "First utility"),
        Entry("PRIV.ZIP", 200, "For one caller"),
        Entry("PASS.ZIP", 300, "Locked away"),
        Entry("GONE.ZIP", 400, "Gone from the disk"),
        Entry("NODESC.ZIP", 500, ""),
        Entry("WRAP.ZIP", 600,
              "A description that runs past the end of its line, and wraps at a word"),
        Entry("LONGWORD.ZIP", 700, "Supercalifragilistic-expialidocious-and-then-some-more"),
        Entry("BIG.ZIP", 2147483647, "Ten digits"),
        Entry("ZERO.ZIP", 800, "Never stamped"),
        Entry("ART.ZIP", 900, "\xB0\xB1\xB2\xDB Caf\x82 <b>&\x1B[5m\x07 \"it's\""),
        Entry("RO.ZIP", 1000, "Read-only on the disk"),
    };
    // The indexes follow the order of the list above: 1 is PRIV.ZIP, 2 is PASS.ZIP and 8 is
    // ZERO.ZIP. An entry put in before them shifts them.
    util[1].PrivateFor.Assign("Ann Rowe");
    util[2].Password.Assign("SECRET");
    util[8].UploadStamp.Set(0);
    FileRecord hidden = Entry("H.ZIP", 50, "Only for Bob", "C:\\FILES\\HIDDEN\\");
    hidden.PrivateFor.Assign("Bob");
    FileRecord fresh = Entry("NEW.ZIP", 1234, "Fresh upload", "C:\\FILES\\CAFE\\");
    fresh.UploadStamp.Set(Stamp(2024, 6, 10, 12, 0, 0));
    WriteAreas(1, {MakeArea("Utilities", "C:\\FILES\\UTIL\\", "C:\\DATA\\UTIL"),
                   MakeArea("Empty", "C:\\FILES\\EMPTY\\", "C:\\DATA\\EMPTY"),
                   MakeArea("Hidden", "C:\\FILES\\HIDDEN\\", "C:\\DATA\\HIDDEN")});
    WriteAreas(2, {MakeArea("Caf\x82 Corner", "C:\\FILES\\CAFE\\", "C:\\DATA\\CAFE")});
    WriteEntries("DATA/UTIL.dir", util);
    WriteEntries("DATA/EMPTY.dir", {});
    WriteEntries("DATA/HIDDEN.dir", {hidden});
    WriteEntries("DATA/CAFE.dir", {fresh});
    for (const FileRecord &entry : util)
        if (entry.DosName.Text() != "GONE.ZIP") WriteFile("FILES/UTIL/" + entry.DosName.Text(), 1);
    // No file is written to this area, so its directory has to be made by itself.
    MakeHostDir(Path("FILES/EMPTY"));
    WriteFile("FILES/HIDDEN/H.ZIP", 1);
    WriteFile("FILES/CAFE/NEW.ZIP", 1);
    // Done after the loop has written the file. A failure throws, since the tests would otherwise
    // meet a writable RO.ZIP.
    if (::chmod(Path("FILES/UTIL/RO.ZIP").c_str(), 0444) != 0)
        throw std::runtime_error("cannot make RO.ZIP read-only");
}
