// vfedit check, run as the built program on a board written per case: a clean
// board gives the summary alone and exit status 0; each kind of finding, once,
// gives its lines under its heading and status 1.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "board/offline_table.h"
#include "commands/check.h"
#include "commands/report_board.h"
#include "mkboard/board.h"
#include "support/run_command.h"

namespace {

// The whole report of an unspoiled board, compared byte for byte, so the wording, column widths
// and order of kinds are all fixed here. A new kind of finding needs its line in this text. The
// dash for same-content is no count: it says that the comparison was not made, where 0 would say
// that nothing was found.
const char *const CleanSummary =
    "Summary: 2 conferences, 3 areas, 4 entries, 4 files checked: 0 findings\n"
    "  offline                    0  entries whose file is missing or will not open\n"
    "  unlisted                   0  files in an area's directory without an entry\n"
    "  cannot-enter               0  files in an area's directory that cannot be entered\n"
    "  name-twice                 0  DOS names entered twice in one area\n"
    "  name-in-several-areas      0  DOS names entered in several areas\n"
    "  same-content               -  not compared (use --content)\n"
    "  size                       0  entries whose ByteSize is not their file's size\n"
    "  damage                     0  damaged records and files\n"
    "  path                       0  paths naming no usable place, or another area's\n"
    "  swap-file                  0  swap files left in the board directory\n"
    "  interrupted                0  operations interrupted, and their partial copies\n"
    "  not-shown                  0  areas and entries the editor cannot show\n"
    "  not-its-own                0  the editor's own names holding something else\n";

TEST(Check, CleanBoardGivesTheSummaryAloneAndStatusZero) {
    CleanBoard board;
    const CommandRun run = RunVfedit(board, {"check"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, CleanSummary);
    EXPECT_EQ(run.Err, ""); // no progress line: standard error is no terminal
}

// Reads the file back whole and rewrites it with the extra bytes at its end, so the records before
// them stay as they were. With fewer bytes than a record holds, the file ends in a partial record.
// A failed ASSERT here leaves only this helper; the calling test goes on.
void Append(const TestBoard &board, const std::string &below, std::size_t bytes) {
    ASSERT_TRUE(
        WriteHostFile(board.Path(below), board.ReadBytes(below) + std::string(bytes, '\x5A')));
}

// Makes missing parent directories too, and accepts a directory that is already there. A failure
// throws.
void MakeDirs(const TestBoard &board, const std::string &below) {
    std::filesystem::create_directories(board.Path(below));
}

// A third area in conference 1, its data file empty.
void AddArea(CleanBoard &b, const std::string &name, const std::string &filePath,
             const std::string &dataPath = "C:\\DATA\\EMPTY") {
    // The area is added in memory only and reaches the board's files when Rewrite runs, so callers
    // wrap this in Records. The empty data file is written at once, whatever dataPath says; with
    // the default dataPath the new area therefore has a data file and gives no finding about a
    // missing one.
    b.Conference1.push_back(MakeArea(name, filePath, dataPath));
    b.WriteEntries("DATA/EMPTY.dir", {});
}

// A spoiling of the records, written back.
std::function<void(CleanBoard &)> Records(std::function<void(CleanBoard &)> change) {
    // The change is captured by value because the parameter is gone by the time the case runs.
    // Rewrite comes after it, or the changed records would stay in memory and the check would read
    // the clean ones.
    return [change](CleanBoard &b) {
        change(b);
        b.Rewrite();
    };
}

// Each case spoils one thing on a fresh board and compares all the findings, not just the expected
// kind, so a spoiling must keep other kinds quiet: files get the size their entry states, and new
// areas get a real directory unless its absence is the point.
TEST(Check, ReportsEachKindOfFindingUnderItsHeading) {
    // Findings is matched exactly, headings and blank lines included. Kind picks one line of the
    // summary, so where a spoiling brings findings of a second kind, as with two areas on one data
    // file, only Findings covers those.
    struct Case {
        const char *Name;
        std::function<void(CleanBoard &)> Spoil;
        std::vector<std::string> Args;
        const char *Findings; // the report before its summary
        const char *Kind;     // the count the summary gives it, and the total
        int Count;
    };
    // Utilities starts with A.ZIP as record 0 (100 bytes) and B.ZIP as record 1 (200 bytes), Games
    // with C.ZIP as its record 0. Entries pushed by a case therefore begin at record 2 in
    // Utilities and record 1 in Games, and an added area is area 3 of conference 1.
    const Case cases[] = {
        {"an entry's file missing",
         [](CleanBoard &b) { std::filesystem::remove(b.Path("FILES/UTIL/B.ZIP")); },
         {},
         "Conference 1, area 1: Utilities\n"
         "  offline: Record 1, B.ZIP: C:\\FILES\\UTIL\\B.ZIP is missing.\n",
         "offline",
         1},
        {"an entry's file read-only",
         [](CleanBoard &b) { ::chmod(b.Path("FILES/UTIL/B.ZIP").c_str(), 0444); },
         {},
         "Conference 1, area 1: Utilities\n"
         "  offline: Record 1, B.ZIP: C:\\FILES\\UTIL\\B.ZIP is read-only, so the editor cannot "
         "open it.\n",
         "offline",
         1},
        {"a directory where an entry's file should be",
         [](CleanBoard &b) {
             // The file has to go first, since no directory can be made under a name that a file
             // still holds.
             std::filesystem::remove(b.Path("FILES/UTIL/B.ZIP"));
             MakeDirs(b, "FILES/UTIL/B.ZIP");
         },
         {},
         "Conference 1, area 1: Utilities\n"
         "  offline: Record 1, B.ZIP: C:\\FILES\\UTIL\\B.ZIP is not a file.\n",
         "offline",
         1},
        {"an entry on a drive that is not mapped",
         Records([](CleanBoard &b) { b.Util.push_back(StampedEntry("E.ZIP", "E:\\OLD\\", 5)); }),
         {},
         "Conference 1, area 1: Utilities\n"
         "  offline: Record 2, E.ZIP: E:\\OLD\\E.ZIP is on drive E:, which is not mapped.\n",
         "offline",
         1},
        {"an entry in a directory that is not there",
         Records([](CleanBoard &b) { b.Util.push_back(StampedEntry("F.ZIP", "C:\\GONE\\", 5)); }),
         {},
         "Conference 1, area 1: Utilities\n"
         "  offline: Record 2, F.ZIP: C:\\GONE\\F.ZIP is in a directory that is not there.\n",
         "offline",
         1},
        {"a file without an entry",
         [](CleanBoard &b) { b.WriteFile("FILES/UTIL/NEW.ZIP", 5); },
         {},
         "Conference 1, area 1: Utilities\n"
         "  unlisted: NEW.ZIP (5 bytes) has no entry.\n",
         "unlisted",
         1},
        {"a name entered twice in an area, in another case",
         Records([](CleanBoard &b) {
             // The names differ only in case, and the report gives the spelling of the first
             // record. The size 100 is that of A.ZIP on the host, which the lower-case name also
             // finds, so the new record is neither offline nor of a wrong size.
             b.Util.push_back(StampedEntry("a.zip", "C:\\FILES\\UTIL\\", 100));
         }),
         {},
         "Conference 1, area 1: Utilities\n"
         "  name-twice: A.ZIP is entered in records 0 and 2.\n",
         "name-twice",
         1},
        {"a name entered in two areas",
         Records([](CleanBoard &b) {
             // The entry gets a file of its own of 100 bytes on drive D, whose host directory is
             // DRIVE_D. Without the file the record would be offline as well, and with another
             // length its size would be reported.
             b.Games.push_back(StampedEntry("A.ZIP", "D:\\GAMES\\", 100));
             b.WriteFile("DRIVE_D/GAMES/A.ZIP", 100);
         }),
         {},
         "Across areas\n"
         "  name-in-several-areas: A.ZIP is entered in conference 1 area 1 (record 0), "
         "conference 1 area 2 (record 1).\n",
         "name-in-several-areas",
         1},
        {"two files of one content, a third of their size but not of their content",
         Records([](CleanBoard &b) {
             // B.ZIP is brought to the 300 bytes of C.ZIP, and WriteFile gives both the same
             // content. D.ZIP gets 300 bytes of another content, so a comparison by size alone
             // would wrongly name three files. Both ByteSize fields follow their files to keep
             // size findings out.
             b.Util[1].ByteSize.Set(300);
             b.WriteFile("FILES/UTIL/B.ZIP", 300);
             b.Cafe[0].ByteSize.Set(300);
             ASSERT_TRUE(WriteHostFile(b.Path("FILES/CAFE/D.ZIP"), std::string(300, 'y')));
         }),
         {"--content"},
         "Across areas\n"
         "  same-content: 300 bytes of one content: C:\\FILES\\UTIL\\B.ZIP (conference 1 area 1), "
         "D:\\GAMES\\C.ZIP (conference 1 area 2).\n",
         "same-content",
         1},
        {"a ByteSize that is not the file's size",
         Records([](CleanBoard &b) { b.Util[0].ByteSize.Set(999); }),
         {},
         "Conference 1, area 1: Utilities\n"
         "  size: Record 0, A.ZIP: ByteSize 999, but the file holds 100 bytes.\n",
         "size",
         1},
        {"a data file with a partial record",
         [](CleanBoard &b) { Append(b, "DATA/UTIL.dir", 7); },
         {},
         "Conference 1, area 1: Utilities\n"
         "  damage: C:\\DATA\\UTIL.dir ends in a partial record of 7 bytes.\n",
         "damage",
         1},
        {"a length byte beyond its field",
         Records([](CleanBoard &b) { b.Util[1].Description.Length = 200; }),
         {},
         "Conference 1, area 1: Utilities\n"
         "  damage: Record 1, B.ZIP: Description's length byte 200 is beyond its 80 characters.\n",
         "damage",
         1},
        {"a stamp of no real date and time",
         Records(
             [](CleanBoard &b) { b.Util[0].UploadStamp.Set(15u << 25 | 13u << 21 | 24u << 11); }),
         {},
         "Conference 1, area 1: Utilities\n"
         "  damage: Record 0, A.ZIP: UploadStamp 13/00/1995 24:00:00 holds no real date and "
         "time.\n",
         "damage",
         1},
        {"a 29 February of a year divisible by 100 but not by 400",
         Records([](CleanBoard &b) {
             // 2100 is divisible by 100 but not by 400, so it has no 29 February and record 0 is
             // reported. 2000 is divisible by 400, so the same day in record 1 is real and must
             // give no line. A rule that looked only at division by 4 would pass both, and one
             // that stopped at 100 would report both.
             b.Util[0].UploadStamp.Set(Stamp(2100, 2, 29, 10, 30, 2));
             b.Util[1].UploadStamp.Set(Stamp(2000, 2, 29, 10, 30, 2));
         }),
         {},
         "Conference 1, area 1: Utilities\n"
         "  damage: Record 0, A.ZIP: UploadStamp 02/29/2100 10:30:02 holds no real date and "
         "time.\n",
         "damage",
         1},
        {"an area directory file with a partial record",
         [](CleanBoard &b) { Append(b, "areadir.1", 3); },
         {},
         "Conference 1\n"
         "  damage: The area directory file areadir.1 ends in a partial record of 3 bytes.\n",
         "damage",
         1},
        {"an area's FilePath without its backslash",
         Records([](CleanBoard &b) { b.Conference1[0].FilePath.Assign("C:\\FILES\\UTIL"); }),
         {},
         "Conference 1, area 1: Utilities\n"
         "  path: FilePath C:\\FILES\\UTIL does not end in a backslash.\n",
         "path",
         1},
        {"an area's FilePath longer than an entry's",
         Records([](CleanBoard &b) {
             const std::string deep = "FILES/DEEP/LEVEL001/LEVEL002/LEVEL003/LEVEL004/LEVEL005";
             MakeDirs(b, deep);
             AddArea(b, "Deep",
                     "C:\\FILES\\DEEP\\LEVEL001\\LEVEL002\\LEVEL003\\LEVEL004\\LEVEL005\\");
         }),
         {},
         "Conference 1, area 3: Deep\n"
         "  path: FilePath C:\\FILES\\DEEP\\LEVEL001\\LEVEL002\\LEVEL003\\LEVEL004\\LEVEL005\\ is "
         "59 characters, more than the 50 of an entry's FilePath.\n",
         "path",
         1},
        {"an area on a drive that is not mapped",
         Records([](CleanBoard &b) { AddArea(b, "Elsewhere", "E:\\X\\"); }),
         {},
         "Conference 1, area 3: Elsewhere\n"
         "  path: FilePath E:\\X\\ names drive E:, which is not mapped.\n",
         "path",
         1},
        {"an area's directory that is not there",
         Records([](CleanBoard &b) { AddArea(b, "Nowhere", "C:\\NOWHERE\\"); }),
         {},
         "Conference 1, area 3: Nowhere\n"
         "  path: FilePath C:\\NOWHERE\\ names a directory that is not there.\n",
         "path",
         1},
        {"an area whose data file is missing",
         Records([](CleanBoard &b) {
             // The area's directory is made so that the missing data file is the only finding.
             // AddArea still writes DATA/EMPTY.dir, which no area uses here.
             MakeDirs(b, "FILES/NEW");
             AddArea(b, "New", "C:\\FILES\\NEW\\", "C:\\DATA\\NONE");
         }),
         {},
         "Conference 1, area 3: New\n"
         "  path: DataPath C:\\DATA\\NONE: its data file C:\\DATA\\NONE.dir is missing.\n",
         "path",
         1},
        {"an entry's FilePath without its backslash",
         Records([](CleanBoard &b) { b.Util[0].FilePath.Assign("C:\\FILES\\UTIL"); }),
         {},
         "Conference 1, area 1: Utilities\n"
         "  path: Record 0, A.ZIP: FilePath C:\\FILES\\UTIL does not end in a backslash.\n"
         "  offline: Record 0, A.ZIP: C:\\FILES\\UTILA.ZIP is missing.\n",
         "path",
         1},
        {"two areas on one data file, spelt differently",
         Records([](CleanBoard &b) {
             // The lower-case DataPath leads to the same host file as C:\DATA\UTIL, so the new
             // area reads the two Utilities entries again. That is why both names are also
             // reported as entered in several areas, before the path line. The new directory is
             // empty and so adds no unlisted files.
             MakeDirs(b, "FILES/NEW");
             AddArea(b, "Again", "C:\\FILES\\NEW\\", "c:\\data\\util");
         }),
         {},
         "Across areas\n"
         "  name-in-several-areas: A.ZIP is entered in conference 1 area 1 (record 0), "
         "conference 1 area 3 (record 0).\n"
         "  name-in-several-areas: B.ZIP is entered in conference 1 area 1 (record 1), "
         "conference 1 area 3 (record 1).\n"
         "  path: The data files of conference 1 area 1 (C:\\DATA\\UTIL.dir) and conference 1 "
         "area 3 (c:\\data\\util.dir) are one host file.\n",
         "path",
         1},
        {"two areas on one directory, spelt differently",
         Records([](CleanBoard &b) { AddArea(b, "Mirror", "c:\\files\\util\\"); }),
         {},
         "Conference 1, area 3: Mirror\n"
         "  unlisted: A.ZIP (100 bytes) has no entry.\n"
         "  unlisted: B.ZIP (200 bytes) has no entry.\n"
         "\n"
         "Across areas\n"
         "  path: The directories of conference 1 area 1 (C:\\FILES\\UTIL\\) and conference 1 "
         "area 3 (c:\\files\\util\\) are one host folder.\n",
         "path",
         1},
        {"a swap file left behind",
         [](CleanBoard &b) { ASSERT_TRUE(WriteHostFile(b.Path("filer.vxa"), "")); },
         {},
         "Board directory\n"
         "  swap-file: The swap file filer.vxa is left over from an editor that ended without "
         "cleaning up; it can be erased.\n",
         "swap-file",
         1},
    };
    // A board is built anew for each case, so no spoiling reaches the next one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        CleanBoard board;
        // The spoiling must be done before the program starts, since the check reads the board
        // from disk in a process of its own.
        c.Spoil(board);
        std::vector<std::string> args = {"check"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const CommandRun run = RunVfedit(board, args);
        EXPECT_EQ(run.Status, 1) << run.Err;
        // An exact comparison, so an additional finding fails the case just as a lacking one does.
        // The full output is printed on failure because FindingsPart leaves the summary out.
        EXPECT_EQ(FindingsPart(run.Out), c.Findings) << run.Out;
        EXPECT_EQ(SummaryCount(run.Out, c.Kind), c.Count) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
}

// Root reads any directory: the check runs as nobody, from a copy of the
// program in the board's own directory, on a board nobody may read but for
// one area's directory.
TEST(Check, ADirectoryThatCannotBeReadIsToldFromOneThatIsNotThere) {
    // Taking on another user's id with setpriv needs root. Elsewhere the test is marked as skipped
    // instead of failing.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the check as another user";
    CleanBoard board;
    std::filesystem::copy_file(VfeditBinary(), board.Path("vfedit"));
    // Opens each directory below the board's own, which the iterator does not yield and which is
    // therefore opened separately. Links are passed over because chmod would follow them and
    // change their target. FILES/UTIL is shut only after the loop, which would otherwise open it
    // again.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(board.Dir.Path))
        if (entry.is_directory() && !entry.is_symlink()) ::chmod(entry.path().c_str(), 0755);
    ::chmod(board.Dir.Path.c_str(), 0755);
    ::chmod(board.Path("FILES/UTIL").c_str(), 0);
    CommandRun run;
    // User, group and supplementary groups are all given up; a group kept from root could still
    // open a directory to the program. This asserts only that the command was run: its exit status
    // is judged below.
    ASSERT_TRUE(RunCommand({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                            board.Path("vfedit"), "check"},
                           board.Dir.Path, run.Status, run.Out, run.Err));
    ::chmod(board.Path("FILES/UTIL").c_str(), 0755);
    EXPECT_EQ(run.Status, 1) << run.Err;
    // The account for id 65534 is not called the same on every system, and may be absent. The
    // expected text takes the name from the system, or the bare number where there is none.
    const passwd *nobody = ::getpwuid(65534);
    const std::string user = nobody ? nobody->pw_name : "65534";
    // The lines are searched for as one piece, so the offline line must directly follow the area's
    // path line. A.ZIP is there on the host, yet it must be told as lying in an unreadable
    // directory and not as missing.
    EXPECT_NE(run.Out.find("Conference 1, area 1: Utilities\n"
                           "  path: FilePath C:\\FILES\\UTIL\\ names a directory that cannot be "
                           "read by user " +
                           user +
                           ".\n"
                           "  offline: Record 0, A.ZIP: C:\\FILES\\UTIL\\A.ZIP is in a directory "
                           "that cannot be read by user " +
                           user + ".\n"),
              std::string::npos)
        << run.Out;
}

// The check runs as nobody on a board that is nobody's but for the
// Utilities directory, which nobody may read but not write, and the Games
// directory, sticky and root's, whose C.ZIP is root's too though nobody may
// write it; Café Corner enters E.ZIP, which lies in the Utilities directory.
// Each is a file nobody cannot move or erase, though it opens: the shut
// directory is said once for its area, each other file for its entry.
TEST(Check, ADirectoryOrAFileTheUserCannotMoveIsReported) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the check as another user";
    CleanBoard board;
    // E.ZIP becomes record 1 of the area, behind D.ZIP, and its file below gets the 50 bytes the
    // entry states.
    board.Cafe.push_back(StampedEntry("E.ZIP", "C:\\FILES\\UTIL\\", 50));
    board.Rewrite();
    board.WriteFile("FILES/UTIL/E.ZIP", 50);
    std::filesystem::copy_file(VfeditBinary(), board.Path("vfedit"));
    ::chmod(board.Path("vfedit").c_str(), 0755);
    ::lchown(board.Dir.Path.c_str(), 65534, 65534);
    // Hands everything over to id 65534, with lchown so that a link itself changes owner and not
    // its target. The directories and the file that are to be root's are given back after the
    // loop. In a sticky directory a file can be taken out only by its own owner, the directory's
    // owner or a privileged user, so mode 01777 on Games still keeps C.ZIP from nobody.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(board.Dir.Path))
        ::lchown(entry.path().c_str(), 65534, 65534);
    ::chown(board.Path("FILES/UTIL").c_str(), 0, 0);
    ::chmod(board.Path("FILES/UTIL").c_str(), 0755);
    ::chown(board.Path("DRIVE_D/GAMES").c_str(), 0, 0);
    ::chmod(board.Path("DRIVE_D/GAMES").c_str(), 01777);
    ::chown(board.Path("DRIVE_D/GAMES/C.ZIP").c_str(), 0, 0);
    ::chmod(board.Path("DRIVE_D/GAMES/C.ZIP").c_str(), 0666);
    CommandRun run;
    ASSERT_TRUE(RunCommand({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                            board.Path("vfedit"), "check"},
                           board.Dir.Path, run.Status, run.Out, run.Err));
    EXPECT_EQ(run.Status, 1) << run.Err;
    const passwd *nobody = ::getpwuid(65534);
    const std::string user = nobody ? nobody->pw_name : "65534";
    // Utilities is reported for the directory as a whole because nobody cannot write into it at
    // all. Games can be written into, so there the finding belongs to the one entry whose file
    // cannot be taken out. E.ZIP is reported under the area that enters it, not the one whose
    // directory holds it.
    const std::string lines[] = {
        "Conference 1, area 1: Utilities\n"
        "  path: FilePath C:\\FILES\\UTIL\\ names a directory that user " +
            user + " cannot write into: no file can be moved into it or out of it.\n",
        "Conference 1, area 2: Games\n"
        "  path: Record 0, C.ZIP: D:\\GAMES\\C.ZIP cannot be moved or erased by user " +
            user + ": its directory does not let that user take it out.\n",
        "  path: Record 1, E.ZIP: C:\\FILES\\UTIL\\E.ZIP cannot be moved or erased by user " +
            user + ": its directory does not let that user take it out.\n",
    };
    // The lines are looked for one by one, so their order and other output do not matter here; the
    // count of 3 path findings after the loop rules out extra ones.
    for (const std::string &line : lines)
        EXPECT_NE(run.Out.find(line), std::string::npos) << line << "\nnot in\n" << run.Out;
    // A.ZIP and B.ZIP go with their shut directory; D.ZIP is nobody's to move.
    EXPECT_EQ(SummaryCount(run.Out, "path"), 3) << run.Out;
}

// Two files of equal content are no fault the plain check may report: the status stays 0.
TEST(Check, ComparesContentsOnlyWhenAsked) {
    CleanBoard board;
    board.WriteFile("FILES/CAFE/D.ZIP", 300); // the content of C.ZIP
    // The entry follows its file's new length, or a size finding would turn the status to 1.
    board.Cafe[0].ByteSize.Set(300);
    board.Rewrite();
    const CommandRun run = RunVfedit(board, {"check"});
    EXPECT_EQ(run.Status, 0);
    // SummaryCount gives -1 for the dash that stands in place of a count, which keeps "not
    // compared" apart from a comparison that found nothing.
    EXPECT_EQ(SummaryCount(run.Out, "same-content"), -1) << run.Out;
}

TEST(Check, AreasBehindTheFiftiethAreNamedButNotChecked) {
    CleanBoard board;
    // A copy, so the board's own list keeps its single area. The loop adds 51 more, which makes
    // the 52 areas of the directory file.
    std::vector<AreaRecord> areas = board.Conference2;
    for (int k = 2; k <= 52; ++k)
        areas.push_back(MakeArea("Unused", "C:\\NOWHERE\\", "C:\\DATA\\NONE"));
    // Writes just this conference's area directory file, with no Rewrite after it.
    board.WriteAreas(2, areas);
    const CommandRun run = RunVfedit(board, {"check"});
    // The message gives the 52 areas the file holds, of which the last 2 are left out.
    EXPECT_NE(run.Out.find("Conference 2\n  damage: The area directory file areadir.2 holds 52 "
                           "areas; the 2 behind the 50th are not used.\n"),
              std::string::npos)
        << run.Out;
    // This 52 is another sum: 2 areas of conference 1 and the 50 used ones of conference 2. Had
    // the 2 areas behind the limit been taken in, it would read 54.
    EXPECT_NE(run.Out.find("Summary: 2 conferences, 52 areas,"), std::string::npos);
    EXPECT_EQ(SummaryCount(run.Out, "damage"), 1);
}

TEST(Check, ADataFileOverThe32767RecordsTheBoardCounts) {
    // The last number allowed and the first one beyond it, so a limit that is off by one fails in
    // one of the two rounds.
    for (const std::size_t records : {32767u, 32768u}) {
        SCOPED_TRACE(records);
        CleanBoard board;
        // The names run from F0 to at most F32767, all different and within the 8 characters of a
        // DOS name, so none is entered twice. No such files exist in the directory, which makes
        // each record offline.
        std::vector<FileRecord> many(records, StampedEntry("A.ZIP", "C:\\FILES\\UTIL\\", 100));
        for (std::size_t k = 0; k < many.size(); ++k)
            many[k].DosName.Assign("F" + std::to_string(k));
        board.WriteEntries("DATA/GAMES.dir", many);
        const CommandRun run = RunVfedit(board, {"check"});
        // The damage line must be there for 32768 records and absent for 32767, so the search
        // result is compared with this flag instead of being expected outright.
        const bool over = records > 32767;
        EXPECT_EQ(
            run.Out.find("Conference 1, area 2: Games\n  damage: C:\\DATA\\GAMES.dir holds "
                         "32768 records, more than the 32767 the board's software counts.\n") !=
                std::string::npos,
            over);
        EXPECT_EQ(SummaryCount(run.Out, "damage"), over ? 1 : 0);
        // Records beyond the limit are still checked, unlike areas behind the 50th: with 32768
        // records the offline count is 32768 too.
        EXPECT_EQ(SummaryCount(run.Out, "offline"), static_cast<int>(records));
    }
}

} // namespace

namespace {

// Something else under one of the program's own names, as someone else may
// leave it there: a link to a file of the board that holds no plan, a
// directory with a file in it, or a FIFO.
enum class Stray { Link, Directory, Fifo };

// The name must still be free, since symlink, mkdir and mkfifo all fail on one that exists. A
// failed ASSERT ends this helper but not the test that called it.
void PutStray(const TestBoard &board, const std::string &name, Stray kind) {
    const std::string at = board.Path(name);
    switch (kind) {
    case Stray::Link:
        // The target has known content, so a write through the link would show. The link is
        // relative and resolves within the board directory.
        ASSERT_TRUE(WriteHostFile(board.Path("REACHED.TXT"), "not a plan"));
        ASSERT_EQ(::symlink("REACHED.TXT", at.c_str()), 0);
        break;
    case Stray::Directory:
        // The file inside keeps a plain rmdir from succeeding and lets the test see whether the
        // content was touched.
        ASSERT_EQ(::mkdir(at.c_str(), 0755), 0);
        ASSERT_TRUE(WriteHostFile(at + "/inside", "inside"));
        break;
    case Stray::Fifo:
        // Opening a FIFO to read normally blocks until someone writes to it, so a check that
        // simply opened the name would hang here.
        ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        break;
    }
}

} // namespace

// Each is named in the start-up screen's words ("A File of the Editor Is Not
// Its Own"), followed by nothing and changed by nothing; while one of the
// plan's names holds one, no plan is read, as at start-up.
TEST(Check, ANameOfTheEditorsOwnHoldingSomethingElseIsNamedAsTheStartUpScreenNamesIt) {
    // Each text is the part of the start-up screen's sentence that tells what was found; it goes
    // into the expected message right after the name.
    const std::pair<Stray, const char *> kinds[] = {{Stray::Link, " Is a Link"},
                                                    {Stray::Directory, " Is a Directory"},
                                                    {Stray::Fifo, " Is a FIFO"}};
    for (const std::string name :
         {".vfedit-plan", ".vfedit-plan.new", ".vfedit-lock", "filer.vxa", "newfiler.vxa"}) {
        for (const auto &[kind, text] : kinds) {
            SCOPED_TRACE(name + text);
            CleanBoard board;
            PutStray(board, name, kind);
            // The three names with a leading dot are those that hold back moves and deletions, the
            // lock among them; the two swap file names do not. The flag picks the matching wording
            // in both halves of the message.
            const bool planName = name[0] == '.';
            const CommandRun run = RunVfedit(board, {"check"});
            EXPECT_EQ(run.Status, 1) << run.Err;
            EXPECT_EQ(run.Err, "");
            // The only finding allowed: a stray under a swap file's name must not also be reported
            // as a swap file left behind.
            EXPECT_EQ(FindingsPart(run.Out),
                      "Board directory\n  not-its-own: The name " + name +
                          ", one of the editor's own, holds something else; it was neither "
                          "followed nor changed, and " +
                          (planName ? "until it is removed no move or deletion starts"
                                    : "it can be removed") +
                          " (A File of the Editor Is Not Its Own: " + name + text +
                          ". Nothing Was Followed or Changed; Please Remove It." +
                          (planName ? " Until Then No Move or Deletion Starts." : "") + ").\n");
            EXPECT_EQ(SummaryCount(run.Out, "not-its-own"), 1);
            if (kind == Stray::Link) {
                EXPECT_EQ(board.ReadBytes("REACHED.TXT"), "not a plan");
            }
            if (kind == Stray::Directory) {
                EXPECT_EQ(board.ReadBytes(name + "/inside"), "inside");
            }
            // lstat looks at the name itself. With stat a link would appear as the regular file it
            // leads to, and the test could not tell that the link is still in place.
            struct stat st;
            ASSERT_EQ(::lstat(board.Path(name).c_str(), &st), 0);
            EXPECT_TRUE(kind == Stray::Link        ? S_ISLNK(st.st_mode)
                        : kind == Stray::Directory ? S_ISDIR(st.st_mode)
                                                   : S_ISFIFO(st.st_mode));
        }
    }
}

// A partial copy while the plan's name holds something else: whether a plan
// stands to finish it cannot be told, so it is not called erasable.
TEST(Check, APartialCopyBesideAStrayPlanNameIsKept) {
    CleanBoard board;
    PutStray(board, ".vfedit-plan", Stray::Directory);
    // The partial copy lies in an area's directory without an entry, yet it must not be reported
    // as unlisted: exactly two findings are expected.
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/CAFE/.vfedit-part-E.ZIP"), std::string(600, 'x')));
    const CommandRun run = RunVfedit(board, {"check", "--json"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    const auto report = nlohmann::json::parse(run.Out);
    // Asserted, not just expected, because the lines below index into the array, and reading past
    // its end through a const json value is undefined.
    ASSERT_EQ(report["findings"].size(), 2u) << run.Out;
    EXPECT_EQ(report["findings"][0]["kind"], "not-its-own");
    EXPECT_EQ(report["findings"][0]["problem"], "directory");
    EXPECT_EQ(report["findings"][0]["file"], ".vfedit-plan");
    // The advice must be to keep the file. Calling it erasable could lose the copy that a plan
    // still needs to finish the move.
    EXPECT_EQ(report["findings"][1]["message"],
              "C:\\FILES\\CAFE\\.vfedit-part-E.ZIP (600 bytes) is a partial copy of an "
              "interrupted move across drives: whether a plan stands cannot be told while the "
              "plan's name holds something else, so keep it until that is removed.");
    EXPECT_EQ(report["summary"]["counts"]["not-its-own"], 1);
}

// The offline screen's table holds its swap file newfiler.vxa as the file
// list's table holds filer.vxa: no finding while it lives; one once its
// holder ended without erasing it.
TEST(Check, TheOfflineScreensSwapFileIsNoFindingWhileItsTableLives) {
    CleanBoard board;
    // The table is made and the check is run in the same child process, so the swap file's holder
    // is alive while the check looks at it.
    const CommandRun live = RunInChild(board.Dir.Path, [] {
        CreateOfflineTable();
        return RunCheckCommand({});
    });
    EXPECT_EQ(live.Status, 0) << live.Out;
    EXPECT_EQ(SummaryCount(live.Out, "swap-file"), 0);
    // The child ended at once, its table's swap file left behind.
    ASSERT_TRUE(board.Exists("newfiler.vxa"));
    // The same file is now seen by a new process after its holder has ended, and only this
    // difference turns it into a finding.
    const CommandRun left = RunVfedit(board, {"check"});
    EXPECT_EQ(left.Status, 1);
    EXPECT_EQ(FindingsPart(left.Out),
              "Board directory\n  swap-file: The swap file newfiler.vxa is left over from an "
              "editor that ended without cleaning up; it can be erased.\n");
}
