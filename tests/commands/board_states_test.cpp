// vfedit check on one board holding every state a nightly check meets at
// once: the sound ones (stamps not set, a file over 2 GiB with the largest
// ByteSize, the directory's own lists, a running editor's swap file) give
// nothing; every other one gives its line, in its group, and its count. The
// same board set right gives no finding at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "commands/report_board.h"
#include "host/swap_lock.h"
#include "mkboard/board.h"

namespace {

using Json = nlohmann::json;

// One more than the 2000 entries the file list shows, so exactly one entry, record 2000, falls
// behind it. A change here must also reach the totals in the expected reports and the name
// M2000.ZIP in SetRight.
constexpr int BigAreaEntries = 2001;

// The clean board with every state written into it.
struct StatesBoard : CleanBoard {
    std::vector<AreaRecord> Areas2;
    // The records of area Many, kept after the constructor so that SetRight can drop the last one
    // and write the data file again.
    std::vector<FileRecord> Big;
    int HeldSwap = -1; // filer.vxa, as a running editor holds it

    // Changes to Util, Conference1 and Conference2 stay in memory until Rewrite; the data files of
    // the added areas are written at once by WriteEntries. The order of the pushes matters, since
    // SetRight and the tests reach records and areas by index.
    StatesBoard() {
        // Sound: stamps not set, a 3 GiB file entered with the largest
        // ByteSize, the directory's lists.
        Util[0].ValidationStamp.Set(0);
        Util[1].UploadStamp.Set(0);
        // 2147483647 is the largest signed 32-bit number. A file of 3221225472 bytes cannot be
        // given its true size in such a field, so the largest value must pass as right. The record
        // becomes Util[2], behind A.ZIP and B.ZIP.
        Util.push_back(StampedEntry("BIG.ZIP", "C:\\FILES\\UTIL\\", 2147483647));
        WriteFile("FILES/UTIL/BIG.ZIP", 0);
        // Growing an empty file by its length avoids writing 3 GiB of data; on file systems with
        // sparse files it takes next to no space.
        std::filesystem::resize_file(Path("FILES/UTIL/BIG.ZIP"), 3221225472ull);
        // The two lists have no entry and must not be reported as unlisted, yet they count among
        // the files checked.
        WriteFile("FILES/UTIL/FILES.BBS", 10);
        WriteFile("FILES/UTIL/descript.ion", 10);
        // A record of zero bytes behind the entries.
        Util.push_back(FileRecord{});
        // An area whose FilePath lacks its backslash, with a file of no entry.
        Conference1.push_back(MakeArea("Flat", "C:\\FILES\\FLAT", "C:\\DATA\\FLAT"));
        // An empty data file, so that the area's findings come from its path and its directory
        // alone.
        WriteEntries("DATA/FLAT.dir", {});
        WriteFile("FILES/FLAT/NEW.ZIP", 5);
        // An area on a drive whose link points nowhere.
        Conference1.push_back(MakeArea("CD-ROM", "E:\\CD\\", "C:\\DATA\\CD"));
        WriteEntries("DATA/CD.dir", {});
        // The link itself exists but its target does not, and the report must tell both. SetRight
        // has to remove this link before it can make a good one of the same name.
        std::filesystem::create_symlink("/nonexistent-cdrom", Path("dosdevices/e:"));
        // An area of more entries than the file list holds.
        Conference2.push_back(MakeArea("Many", "C:\\FILES\\MANY\\", "C:\\DATA\\MANY"));
        // k is the record number as well as the number in the name, so record 2000 is M2000.ZIP,
        // as the report says.
        for (int k = 0; k < BigAreaEntries; ++k) {
            const std::string name = "M" + std::to_string(k) + ".ZIP";
            // The ByteSize of 0 matches the empty file written next, which keeps 2001 size
            // findings out of the report.
            Big.push_back(StampedEntry(name, "C:\\FILES\\MANY\\", 0));
            WriteFile("FILES/MANY/" + name, 0);
        }
        WriteEntries("DATA/MANY.dir", Big);
        // A partial copy of a move and a plan that cannot be read.
        WriteFile("FILES/CAFE/.vfedit-part-E.ZIP", 600);
        // Any text that does not read as a plan would do here; the check must report it as damaged
        // and not stop at it.
        WriteHostFile(Path(".vfedit-plan"), "not a plan");
        // Swap files: one a running editor holds, one left behind.
        WriteHostFile(Path("filer.vxa"), "");
        // Both swap files are empty, so their contents cannot tell them apart. The hold taken
        // below on filer.vxa is what keeps it out of the findings.
        WriteHostFile(Path("newfiler.vxa"), "");
        // The descriptor has to stay open as long as the board is in use. O_CLOEXEC keeps it from
        // passing to a program the test executes.
        HeldSwap = ::open(Path("filer.vxa").c_str(), O_RDWR | O_CLOEXEC);
        HoldSwapFile(HeldSwap);
        // Must come before the chmod below: with areadir.2 at mode 0444, a user bound by the mode
        // bits could not write it again.
        Rewrite();
        // An area directory file the editor cannot open for writing.
        ::chmod(Path("areadir.2").c_str(), 0444);
    }
    ~StatesBoard() {
        // A test that has let the swap file go sets HeldSwap to -1, so the descriptor is not
        // closed twice.
        if (HeldSwap >= 0) ::close(HeldSwap);
    }

    // Takes back the states that give findings and leaves the sound ones: the zero stamps,
    // BIG.ZIP, the two lists and the held filer.vxa. Call it once on a fresh board, as it drops
    // the last records by position.
    void SetRight() {
        // The zero record was the last one pushed to Util, so this removes it and leaves BIG.ZIP
        // as the last entry.
        Util.pop_back();
        // Index 2 is area 3, Flat: the clean board brings two areas to conference 1, and Flat was
        // pushed first behind them.
        Conference1[2].FilePath.Assign("C:\\FILES\\FLAT\\");
        std::filesystem::remove(Path("FILES/FLAT/NEW.ZIP"));
        // Removes the link and not its target. Without this the new link of the same name could
        // not be created.
        std::filesystem::remove(Path("dosdevices/e:"));
        std::filesystem::create_directories(Path("CDROM/CD"));
        std::filesystem::create_directory_symlink(Path("CDROM"), Path("dosdevices/e:"));
        // Leaves 2000 entries, which the list can just hold. M2000.ZIP has to go from the disk as
        // well, or it would turn up as a file without an entry.
        Big.pop_back();
        std::filesystem::remove(Path("FILES/MANY/M2000.ZIP"));
        WriteEntries("DATA/MANY.dir", Big);
        std::filesystem::remove(Path("FILES/CAFE/.vfedit-part-E.ZIP"));
        std::filesystem::remove(Path(".vfedit-plan"));
        std::filesystem::remove(Path("newfiler.vxa"));
        ::chmod(Path("areadir.2").c_str(), 0644);
        // Puts the changed Util and the corrected FilePath on the disk. areadir.2 is made writable
        // first, as it is written again here.
        Rewrite();
    }
};

// Findings about the whole board come first, then those of the conferences and areas in their
// order. The 2007 entries are 4 of the clean board, BIG.ZIP, the zero record and 2001 in Many. The
// 2009 files are 4 clean ones, BIG.ZIP, the two lists, NEW.ZIP and 2001 in Many; the partial copy
// is not counted.
const char *const StatesReport =
    "Board directory\n"
    "  swap-file: The swap file newfiler.vxa is left over from an editor that ended without "
    "cleaning up; it can be erased.\n"
    "  interrupted: An operation was interrupted and its plan cannot be read (Function: Not "
    "Known, Its Plan Is Damaged): the editor's next start keeps it and changes nothing (It Can "
    "Not Be Finished; Nothing Was Changed. Please Look At: Damaged Plan: .vfedit-plan).\n"
    "\n"
    "Conference 1, area 1: Utilities\n"
    "  damage: Record 3 holds nothing but zero bytes: a program that takes no lock may have "
    "written past the end of the file after the editor cut it.\n"
    "\n"
    "Conference 1, area 3: Flat\n"
    "  path: FilePath C:\\FILES\\FLAT does not end in a backslash.\n"
    "  unlisted: NEW.ZIP (5 bytes) has no entry.\n"
    "\n"
    "Conference 1, area 4: CD-ROM\n"
    "  path: FilePath E:\\CD\\ names drive E:, which is not mapped (dosdevices/e: points to "
    "/nonexistent-cdrom, which is not there).\n"
    "\n"
    "Conference 2\n"
    "  not-shown: The area directory file areadir.2 cannot be opened for reading and writing by "
    "user root, so the editor shows conference 2 as \"Conference has no file areas\".\n"
    "\n"
    "Conference 2, area 1: Café Corner\n"
    "  interrupted: C:\\FILES\\CAFE\\.vfedit-part-E.ZIP (600 bytes) is a partial copy of an "
    "interrupted move across drives: it stays with the plan until the plan can be finished.\n"
    "\n"
    "Conference 2, area 2: Many\n"
    "  not-shown: C:\\DATA\\MANY.dir holds 2001 entries, and entries behind the 2000th are not "
    "shown by the file list: the 1 from record 2000 (M2000.ZIP) on.\n"
    "\n"
    "Summary: 2 conferences, 6 areas, 2007 entries, 2009 files checked: 9 findings\n"
    "  offline                    0  entries whose file is missing or will not open\n"
    "  unlisted                   1  files in an area's directory without an entry\n"
    "  cannot-enter               0  files in an area's directory that cannot be entered\n"
    "  name-twice                 0  DOS names entered twice in one area\n"
    "  name-in-several-areas      0  DOS names entered in several areas\n"
    "  same-content               -  not compared (use --content)\n"
    "  size                       0  entries whose ByteSize is not their file's size\n"
    "  damage                     1  damaged records and files\n"
    "  path                       2  paths naming no usable place, or another area's\n"
    "  swap-file                  1  swap files left in the board directory\n"
    "  interrupted                2  operations interrupted, and their partial copies\n"
    "  not-shown                  2  areas and entries the editor cannot show\n"
    "  not-its-own                0  the editor's own names holding something else\n";

// The report names the user the command ran as: "root" in the texts above.
std::string AsThisUser(std::string text) {
    const passwd *user = ::getpwuid(::geteuid());
    // A user id without a passwd entry is given as its number.
    const std::string name = user ? user->pw_name : std::to_string(::geteuid());
    // Steps over the text just put in, "user " and the name. If the search began at the same place
    // again, a run as root would find its own replacement for ever.
    for (std::size_t at = 0; (at = text.find("user root", at)) != std::string::npos;
         at += 5 + name.size())
        text.replace(at, 9, "user " + name);
    return text;
}

TEST(CheckStates, EveryStateOfOneBoardGivesItsLineAndTheSoundOnesNone) {
    StatesBoard board;
    const CommandRun run = RunVfedit(board, {"check"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    // The whole output is compared, so a finding for a sound state fails the test just as a
    // missing line does.
    EXPECT_EQ(run.Out, AsThisUser(StatesReport));
    EXPECT_EQ(run.Err, "");
}

TEST(CheckStates, TheJsonOfEveryStateIsTheTextsFindings) {
    StatesBoard board;
    const CommandRun run = RunVfedit(board, {"check", "--json"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    const Json report = Json::parse(run.Out);
    // Comparing parsed values leaves the order of keys and the layout free, but the findings must
    // come in this order. In the raw string the doubled backslashes are JSON's own escapes. The
    // count of same-content is null where the text report has a dash.
    const Json expected = Json::parse(AsThisUser(R"json({
      "findings": [
        {"kind": "swap-file", "problem": "left-over", "file": "newfiler.vxa",
         "message": "The swap file newfiler.vxa is left over from an editor that ended without cleaning up; it can be erased."},
        {"kind": "interrupted", "problem": "damaged-plan", "file": ".vfedit-plan",
         "message": "An operation was interrupted and its plan cannot be read (Function: Not Known, Its Plan Is Damaged): the editor's next start keeps it and changes nothing (It Can Not Be Finished; Nothing Was Changed. Please Look At: Damaged Plan: .vfedit-plan)."},
        {"kind": "damage", "problem": "all-zero", "conference": 1, "area": 1,
         "area_name": "Utilities", "record": 3,
         "message": "Record 3 holds nothing but zero bytes: a program that takes no lock may have written past the end of the file after the editor cut it."},
        {"kind": "path", "problem": "no-backslash", "conference": 1, "area": 3, "area_name": "Flat",
         "file": "C:\\FILES\\FLAT", "field": "FilePath",
         "message": "FilePath C:\\FILES\\FLAT does not end in a backslash."},
        {"kind": "unlisted", "problem": "no-entry", "conference": 1, "area": 3, "area_name": "Flat",
         "name": "NEW.ZIP", "file": "C:\\FILES\\FLAT\\NEW.ZIP", "size": 5,
         "message": "NEW.ZIP (5 bytes) has no entry."},
        {"kind": "path", "problem": "no-drive", "conference": 1, "area": 4, "area_name": "CD-ROM",
         "file": "E:\\CD\\", "field": "FilePath",
         "message": "FilePath E:\\CD\\ names drive E:, which is not mapped (dosdevices/e: points to /nonexistent-cdrom, which is not there)."},
        {"kind": "not-shown", "problem": "conference-not-shown", "conference": 2, "file": "areadir.2",
         "message": "The area directory file areadir.2 cannot be opened for reading and writing by user root, so the editor shows conference 2 as \"Conference has no file areas\"."},
        {"kind": "interrupted", "problem": "partial-copy", "conference": 2, "area": 1,
         "area_name": "Café Corner", "name": ".vfedit-part-E.ZIP",
         "file": "C:\\FILES\\CAFE\\.vfedit-part-E.ZIP", "size": 600,
         "message": "C:\\FILES\\CAFE\\.vfedit-part-E.ZIP (600 bytes) is a partial copy of an interrupted move across drives: it stays with the plan until the plan can be finished."},
        {"kind": "not-shown", "problem": "behind-the-list", "conference": 2, "area": 2,
         "area_name": "Many", "record": 2000, "name": "M2000.ZIP", "file": "C:\\DATA\\MANY.dir",
         "message": "C:\\DATA\\MANY.dir holds 2001 entries, and entries behind the 2000th are not shown by the file list: the 1 from record 2000 (M2000.ZIP) on."}
      ],
      "summary": {
        "checked": {"conferences": 2, "areas": 6, "entries": 2007, "files": 2009},
        "counts": {"offline": 0, "unlisted": 1, "cannot-enter": 0, "name-twice": 0, "name-in-several-areas": 0,
                   "same-content": null, "size": 0, "damage": 1, "path": 2, "swap-file": 1,
                   "interrupted": 2, "not-shown": 2, "not-its-own": 0},
        "findings": 9
      }
    })json"));
    EXPECT_EQ(report, expected) << report.dump(2);
}

// First the corrected board as a whole, then four boards with one state spoilt, which shows that
// the sound states pass because they are right and not because they go unchecked.
TEST(CheckStates, TheBoardSetRightGivesNoFindingWithItsSoundStatesKept) {
    StatesBoard board;
    board.SetRight();
    const CommandRun run = RunVfedit(board, {"check"});
    EXPECT_EQ(run.Status, 0) << run.Out;
    EXPECT_EQ(FindingsPart(run.Out), "");
    // Two entries fewer than before, the zero record and M2000.ZIP, and two files fewer, NEW.ZIP
    // and M2000.ZIP.
    EXPECT_NE(run.Out.find("Summary: 2 conferences, 6 areas, 2005 entries, 2007 files checked: 0 "
                           "findings\n"),
              std::string::npos)
        << run.Out;
    // Each state on its own again, its finding alone.
    struct Case {
        const char *Name;
        // Gets a board that SetRight has already corrected, and must itself call Rewrite if it
        // changes records in memory.
        std::function<void(StatesBoard &)> Spoil;
        const char *Kind;
    };
    const Case cases[] = {
        {"a stamp of no real time",
         [](StatesBoard &b) {
             // In the packed DOS date this is year 1980 + 15, month 2, day 30: 30 February 1995, a
             // day that does not exist.
             b.Util[0].ValidationStamp.Set(15u << 25 | 2u << 21 | 30u << 16);
             b.Rewrite();
         },
         "damage"},
        {"a 3 GiB file whose ByteSize is not the largest",
         [](StatesBoard &b) {
             // One below the largest value, so it no longer stands for a size too big for the
             // field and is compared as an ordinary ByteSize.
             b.Util[2].ByteSize.Set(2147483646);
             b.Rewrite();
         },
         "size"},
        {"a list's name that is no list's",
         [](StatesBoard &b) { b.WriteFile("FILES/UTIL/FILES.BAK", 3); }, "unlisted"},
        {"the running editor's swap file let go",
         [](StatesBoard &b) {
             ::close(b.HeldSwap);
             // Tells the destructor that the descriptor is closed already; its number may belong
             // to another file by then.
             b.HeldSwap = -1;
         },
         "swap-file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        StatesBoard one;
        one.SetRight();
        c.Spoil(one);
        const CommandRun spoilt = RunVfedit(one, {"check"});
        EXPECT_EQ(spoilt.Status, 1);
        // The count shows that the finding is of the expected kind, and the total below shows that
        // nothing else was found with it.
        EXPECT_EQ(SummaryCount(spoilt.Out, c.Kind), 1) << spoilt.Out;
        EXPECT_NE(spoilt.Out.find(": 1 finding\n"), std::string::npos) << spoilt.Out;
    }
}

} // namespace
