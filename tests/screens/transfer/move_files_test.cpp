// Moving tagged files with their entries: from the file list's Ins on boards
// written for each case, and the check and the move of one file run directly
// where the screen they leave is what counts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "board/area_dir.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "host/fault_seam.h"
#include "plan/file_steps.h"
#include "screens/transfer/move_files.h"
#include "screens/transfer/move_shown.h"
#include "screens/transfer/tagged_rows.h"
#include "shell/startup.h"
#include "support/seam_skip.h"
#include "transfer_board.h"
#include "tui/console.h"
#include "tui/keys.h"
#include "tui/terminal.h"

namespace {

const char *const SourceData = "DATA/SRC.dir";
const char *const DestData = "DATA/DST.dir";
const char *const OtherData = "DATA/OTH.dir";

// Conference 1: area 1 "Source" (C:\FILES\) with the given entries and area 2
// "Other" (D:\OTHER\); conference 2: area 1 "Dest" (D:\FILES\). Each
// destination holds one entry of its own, whose file is there.
void WriteMoveBoard(const TestBoard &board, const std::vector<FileRecord> &source,
                    const std::string &destPath = "D:\\FILES\\") {
    board.WriteAreas(1, {MakeArea("Source", "C:\\FILES\\", "C:\\DATA\\SRC"),
                         MakeArea("Other", "D:\\OTHER\\", "C:\\DATA\\OTH")});
    board.WriteAreas(2, {MakeArea("Dest", destPath, "C:\\DATA\\DST")});
    board.WriteEntries(SourceData, source);
    board.WriteEntries(DestData, {FullEntry("OWN.ZIP", "D:\\FILES\\")});
    board.WriteEntries(OtherData, {FullEntry("OWN.ZIP", "D:\\OTHER\\")});
    board.WriteFile("DRIVE_D/FILES/OWN.ZIP", 5);
    board.WriteFile("DRIVE_D/OTHER/OWN.ZIP", 5);
    // Keeps the source directory there when a test writes none of the files its entries name, and
    // after the last of them has moved away.
    board.WriteFile("FILES/.keep", 0);
}

// The keys from the conference menu to the move: rows tagged as in tags ('T'),
// Ins, then the destination conference and area typed; then the given keys.
std::vector<std::uint16_t> MoveKeys(std::string_view tags, int conference, int area,
                                    const std::vector<std::uint16_t> &after) {
    // Tab tags a row and goes on to the next, Down goes on without tagging, so ".T" tags the
    // second row. Tags may be shorter than the list; the rows behind them stay untagged.
    std::vector<std::uint16_t> keys = Keys({"1", KeyEnter});
    for (char c : tags)
        keys.push_back(c == 'T' ? KeyTab : KeyDown);
    keys.push_back(KeyIns);
    // Conference and area are typed as one digit each, so both must lie between 1 and 9.
    keys.push_back(CharKeyWord(static_cast<std::uint8_t>('0' + conference)));
    keys.push_back(CharKeyWord(static_cast<std::uint8_t>('0' + area)));
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
}

ScenarioResult RunProgram(const TestBoard &board, const std::vector<std::uint16_t> &keys) {
    return RunScenario(board.Dir.Path, keys, [] { StartProgram(); });
}

// A rename keeps the inode and a copy gets a new one, which is how the tests tell them apart. A
// missing file gives 0, so two missing files would compare equal: read the bytes as well.
ino_t InodeOf(const TestBoard &board, const std::string &below) {
    struct stat st;
    return ::stat(board.Path(below).c_str(), &st) == 0 ? st.st_ino : 0;
}

// The board's WriteFile fills a file with 'x', so Content('x', n) is what a file written with size
// n must still hold.
std::string Content(char c, std::size_t size) {
    return std::string(size, c);
}

TEST(MoveFiles, TheSourceAreaItselfIsRefused) {
    TestBoard board;
    std::vector<FileRecord> source = {FullEntry("A.ZIP", "C:\\FILES\\")};
    WriteMoveBoard(board, source);
    board.WriteFile("FILES/A.ZIP", 10);
    // The space answers the message; the Escs then back out of the area pick, the list and the
    // menus until the program ends by itself.
    ScenarioResult r =
        RunProgram(board, MoveKeys("T", 1, 1, Keys({" ", KeyEsc, KeyEsc, KeyEsc, KeyEsc})));
    const ScreenSnapshot *refused = FindScreen(r, "Message: Can not move");
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(
        HasTextAt(*refused, 10, 10, "Message: Can not move files to same Conference & Area."));
    EXPECT_TRUE(HasTextAt(*refused, 10, 11, "         Please Choose another Area."));
    // After the key the area pick is shown again.
    const ScreenSnapshot &again = NextKeyWait(r, *refused);
    EXPECT_TRUE(HasTextAt(again, 30, 7, "Pick Destination Area"));
    EXPECT_EQ(AttrAt(again, 17, 9), 10);
    // A refusal has to leave both halves alone, the entry in the data file and the file it names.
    EXPECT_TRUE(SameRecords(board.ReadEntries(SourceData), source));
    EXPECT_EQ(board.ReadBytes("FILES/A.ZIP"), Content('x', 10));
    EXPECT_EQ(r.ExitCode, 1);
}

// One data file reached by other spellings (the current drive is C:) is the
// source area itself, in any conference: refused, and not a byte changes.
TEST(MoveFiles, AnAreaWhoseDataFileIsTheSourcesIsTheSourceArea) {
    // Each case picks one of the other spellings as the destination while area 1 of conference 1
    // is the source. A comparison of the area numbers, or of the paths as text, would let all
    // three through.
    struct Case {
        int Conference, Area;
    } cases[] = {{1, 2}, {1, 3}, {2, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "conference " << c.Conference << ", area " << c.Area);
        TestBoard board;
        // The spellings differ from C:\DATA\A1 in one way each: letter case, no drive and no
        // leading backslash, and below, in conference 2, a root without a drive. They all reach
        // DATA/A1.dir, since the program runs with the board's root as its current directory.
        board.WriteAreas(1, {MakeArea("Source", "C:\\FILES\\", "C:\\DATA\\A1"),
                             MakeArea("Lower", "D:\\LOWER\\", "c:\\data\\a1"),
                             MakeArea("Relative", "D:\\REL\\", "DATA\\A1")});
        board.WriteAreas(2, {MakeArea("Rooted", "D:\\ROOT\\", "\\Data\\A1")});
        std::vector<FileRecord> source = {FullEntry("A.ZIP", "C:\\FILES\\"),
                                          FullEntry("B.ZIP", "C:\\FILES\\")};
        board.WriteEntries("DATA/A1.dir", source);
        const std::string before = board.ReadBytes("DATA/A1.dir");
        board.WriteFile("FILES/A.ZIP", 10);
        board.WriteFile("FILES/B.ZIP", 20);
        // The destination directories exist, so that the refusal can come only from the shared
        // data file and not from a missing directory, which has a message of its own.
        for (const char *dir : {"LOWER", "REL", "ROOT"})
            board.WriteFile(std::string("DRIVE_D/") + dir + "/.keep", 0);
        ScenarioResult r = RunProgram(board, MoveKeys("TT", c.Conference, c.Area,
                                                      Keys({" ", KeyEsc, KeyEsc, KeyEsc, KeyEsc})));
        const ScreenSnapshot *refused = FindScreen(r, "Message: Can not move");
        ASSERT_NE(refused, nullptr);
        EXPECT_TRUE(
            HasTextAt(*refused, 10, 10, "Message: Can not move files to same Conference & Area."));
        EXPECT_TRUE(HasTextAt(*refused, 10, 11, "         Please Choose another Area."));
        EXPECT_TRUE(HasTextAt(NextKeyWait(r, *refused), 30, 7, "Pick Destination Area"));
        EXPECT_EQ(board.ReadBytes("DATA/A1.dir"), before);
        // One name in the directory means that no second data file was made under another spelling
        // and nothing temporary was left.
        EXPECT_EQ(FilesIn(board, "DATA"), std::vector<std::string>{"A1.dir"});
        EXPECT_EQ(board.ReadBytes("FILES/A.ZIP"), Content('x', 10));
        EXPECT_EQ(board.ReadBytes("FILES/B.ZIP"), Content('x', 20));
        for (const char *dir : {"LOWER", "REL", "ROOT"})
            EXPECT_EQ(FilesIn(board, std::string("DRIVE_D/") + dir),
                      std::vector<std::string>{".keep"});
        EXPECT_EQ(r.ExitCode, 1);
    }
}

// The counterpart of the refusals above: the same conference with another area, and the same area
// number in another conference. Sharing one of the two numbers with the source must not be enough
// to refuse.
TEST(MoveFiles, AnotherAreaOrTheSameAreaOfAnotherConferenceIsAllowed) {
    struct Case {
        int Conference, Area;
        const char *Data, *Dir, *Path;
    } cases[] = {{1, 2, OtherData, "DRIVE_D/OTHER/", "D:\\OTHER\\"},
                 {2, 1, DestData, "DRIVE_D/FILES/", "D:\\FILES\\"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "conference " << c.Conference << ", area " << c.Area);
        TestBoard board;
        // B's entry is given the size 1234 although its file holds 14 bytes. The moved entry must
        // equal the old one in all but its path, so this would show a move that filled the entry
        // afresh from the file.
        std::vector<FileRecord> source = {FullEntry("A.ZIP", "C:\\FILES\\"),
                                          FullEntry("B.ZIP", "C:\\FILES\\", 1234),
                                          FullEntry("C.ZIP", "C:\\FILES\\")};
        WriteMoveBoard(board, source);
        board.WriteFile("FILES/A.ZIP", 10);
        WriteHostFile(board.Path("FILES/B.ZIP"), "the bytes of B");
        ScenarioResult r =
            RunProgram(board, MoveKeys(".T", c.Conference, c.Area, Keys({KeyEsc, KeyEsc, KeyEsc})));
        // Only the middle row is tagged, so the records on both sides of the gap are checked: A
        // stays in place and C closes up behind it.
        EXPECT_TRUE(SameRecords(board.ReadEntries(SourceData), {source[0], source[2]}));
        EXPECT_TRUE(SameRecords(board.ReadEntries(c.Data),
                                {FullEntry("OWN.ZIP", c.Path), WithFilePath(source[1], c.Path)}));
        EXPECT_EQ(board.ReadBytes(std::string(c.Dir) + "B.ZIP"), "the bytes of B");
        EXPECT_FALSE(board.Exists("FILES/B.ZIP"));
        EXPECT_EQ(board.ReadBytes("FILES/A.ZIP"), Content('x', 10));
        // The list comes back after the move with the tagged row gone, three rows less one.
        EXPECT_NE(FindScreen(r, "Total Files:    2"), nullptr);
        EXPECT_EQ(r.ExitCode, 1);
    }
}

// The source conference is the one chosen in the menu: from conference 2's
// area 1, conference 2's area 1 is the source itself and conference 1's is not.
TEST(MoveFiles, TheConferenceChosenInTheMenuIsTheSourceConference) {
    for (int destConference : {2, 1}) {
        SCOPED_TRACE(destConference);
        TestBoard board;
        // Conference 1's area starts empty, so whatever is found there afterwards has come from
        // conference 2.
        WriteMoveBoard(board, {});
        // Down and Enter choose conference 2, the next Enter its area 1, and Tab tags OWN.ZIP, the
        // one entry there. MoveKeys cannot be used, as it starts from conference 1.
        std::vector<std::uint16_t> keys = Keys({KeyDown, KeyEnter, KeyEnter, KeyTab, KeyIns});
        keys.push_back(CharKeyWord(static_cast<std::uint8_t>('0' + destConference)));
        // The same keys have to serve a refusal, which waits for a key, and a move that goes
        // through, so there are enough of them for the longer way out.
        std::vector<std::uint16_t> rest = Keys({"1", " ", KeyEsc, KeyEsc, " ", KeyEsc, KeyEsc});
        keys.insert(keys.end(), rest.begin(), rest.end());
        ScenarioResult r = RunProgram(board, keys);
        const bool refused = destConference == 2;
        EXPECT_EQ(FindScreen(r, "Message: Can not move files to same Conference & Area.") !=
                      nullptr,
                  refused);
        // From here the expectations mirror each other: refused, the entry and the file stay in
        // conference 2; moved, both are in conference 1's area and its directory.
        EXPECT_EQ(board.ReadEntries(DestData).size(), refused ? 1u : 0u);
        EXPECT_EQ(board.Exists("DRIVE_D/FILES/OWN.ZIP"), refused);
        EXPECT_EQ(board.Exists("FILES/OWN.ZIP"), !refused);
        EXPECT_EQ(NamesIn(board, SourceData),
                  refused ? std::vector<std::string>{} : std::vector<std::string>{"OWN.ZIP"});
    }
}

TEST(MoveFiles, ANamesakeInTheDestinationRefusesTheMove) {
    // Whatever stands under the name — a file, a read-only file the check cannot
    // open, a directory, a dangling link — refuses the move.
    enum Kind { Plain, ReadOnly, Directory, DanglingLink };
    for (Kind kind : {Plain, ReadOnly, Directory, DanglingLink}) {
        SCOPED_TRACE(kind);
        TestBoard board;
        std::vector<FileRecord> source = {FullEntry("A.ZIP", "C:\\FILES\\"),
                                          FullEntry("B.ZIP", "C:\\FILES\\")};
        // A comes first and nothing stands in its way. Finding it unmoved at the end shows that
        // the whole list is checked before the first file moves.
        WriteMoveBoard(board, source);
        board.WriteFile("FILES/A.ZIP", 10);
        board.WriteFile("FILES/B.ZIP", 20);
        const std::string namesake = board.Path("DRIVE_D/FILES/B.ZIP");
        if (kind == Directory) {
            ASSERT_EQ(::mkdir(namesake.c_str(), 0755), 0);
        } else if (kind == DanglingLink) {
            // The link's target does not exist, so a test that follows links would call the name
            // free. What counts is that the name is taken.
            ASSERT_EQ(::symlink("GONE.ZIP", namesake.c_str()), 0);
        } else {
            WriteHostFile(namesake, "already here");
            if (kind == ReadOnly) {
                ASSERT_EQ(::chmod(namesake.c_str(), 0444), 0);
            }
        }
        ScenarioResult r =
            RunProgram(board, MoveKeys("TT", 2, 1, Keys({" ", KeyEsc, KeyEsc, KeyEsc, KeyEsc})));
        const ScreenSnapshot *refused = FindScreen(r, "Message: 1 or More Files Exists");
        ASSERT_NE(refused, nullptr);
        // Spelled out with its trailing blanks, because these wipe what the check wrote on the row
        // before.
        const std::string message =
            "Message: 1 or More Files Exists on the Destination Directory              ";
        ASSERT_EQ(message.size(), 74u);
        // 74 characters from column 10 run three past column 80 onto the next row.
        EXPECT_TRUE(HasTextAt(*refused, 10, 10, message.substr(0, 71)));
        // The last three characters of the message wrap to columns 1 to 3 of row 11. They are
        // blanks, and the rows below must be clean as well.
        for (int row = 11; row <= 13; ++row)
            EXPECT_EQ(TextAt(*refused, 1, row, 3), "   ") << row;
        // This refusal has no second line asking for another area, unlike the others, so both rows
        // are blank from column 10 on.
        EXPECT_EQ(TextAt(*refused, 10, 11, 71), std::string(71, ' '));
        EXPECT_EQ(TextAt(*refused, 10, 12, 71), std::string(71, ' '));
        EXPECT_EQ(RowText(*refused, 14),
                  "  File: B.ZIP exists on D:\\FILES\\" + std::string(47, ' '));
        EXPECT_TRUE(HasTextAt(NextKeyWait(r, *refused), 30, 7, "Pick Destination Area"));
        EXPECT_TRUE(SameRecords(board.ReadEntries(SourceData), source));
        EXPECT_EQ(NamesIn(board, DestData), std::vector<std::string>{"OWN.ZIP"});
        // The directory and the dangling link have no bytes to read back; for them the refusal and
        // the unmoved sources are the evidence.
        if (kind == Plain || kind == ReadOnly) {
            EXPECT_EQ(board.ReadBytes("DRIVE_D/FILES/B.ZIP"), "already here");
        }
        EXPECT_EQ(board.ReadBytes("FILES/B.ZIP"), Content('x', 20));
        EXPECT_FALSE(board.Exists("DRIVE_D/FILES/A.ZIP"));
    }
}

// Two tagged files, each alone in its own folder, whose names are one name to
// DOS (case folded by the board's upper-case table): the second would replace
// the first one's copy. The check refuses the move and says which name.
struct SharedName {
    const char *Name;
    const char *FirstPath, *FirstHost; // DOS FilePath, host file below the board
    const char *SecondPath, *SecondHost;
    const char *FirstName, *SecondName; // DosNames, CP437
    bool SecondPresent;
};

// The cases pair the two ways a file can arrive, a copy from drive C: and a rename within D:. In
// the third the entries hold the accented letters in CP437, \x82 and \x90, while the host names
// hold the same letters in UTF-8, so the names meet only after conversion and folding. In the last
// the second file does not exist, and with one file arriving there is no clash.
const SharedName SharedNames[] = {
    {"copy and copy", "C:\\SRC\\", "SRC/SAME.ZIP", "C:\\SRC2\\", "SRC2/SAME.ZIP", "SAME.ZIP",
     "SAME.ZIP", true},
    {"rename and copy, names in two cases", "D:\\SRC\\", "DRIVE_D/SRC/Same.zip", "C:\\FILES\\",
     "FILES/SAME.ZIP", "Same.zip", "SAME.ZIP", true},
    {"accented letters folded", "C:\\SRC\\", "SRC/\xC3\xA9T\xC3\xA9.ZIP", "C:\\SRC2\\",
     "SRC2/\xC3\x89T\xC3\x89.ZIP", "\x82T\x82.ZIP", "\x90T\x90.ZIP", true},
    {"the second is missing: nothing lands twice", "C:\\SRC\\", "SRC/SAME.ZIP", "C:\\SRC2\\",
     "SRC2/SAME.ZIP", "SAME.ZIP", "SAME.ZIP", false},
};

TEST(MoveFiles, TwoTaggedFilesOfOneNameAreRefused) {
    for (const SharedName &c : SharedNames) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        // OTHER.ZIP stands between the two, so a check that compares a name only with its
        // neighbour would miss the clash.
        std::vector<FileRecord> source = {FullEntry(c.FirstName, c.FirstPath),
                                          FullEntry("OTHER.ZIP", "C:\\FILES\\"),
                                          FullEntry(c.SecondName, c.SecondPath)};
        WriteMoveBoard(board, source);
        WriteHostFile(board.Path(c.FirstHost), "the first file");
        board.WriteFile("FILES/OTHER.ZIP", 10);
        if (c.SecondPresent) WriteHostFile(board.Path(c.SecondHost), "the second file");
        ScenarioResult r =
            RunProgram(board, MoveKeys("TTT", 2, 1, Keys({" ", KeyEsc, KeyEsc, KeyEsc, KeyEsc})));
        const ScreenSnapshot *refused = FindScreen(r, "Message: 1 or More Files Exists");
        // With the second file missing the move goes through. All three entries move, the one
        // without a file too, so the destination lists SAME.ZIP twice while one file of that name
        // is there.
        if (!c.SecondPresent) {
            EXPECT_EQ(refused, nullptr);
            EXPECT_EQ(board.ReadBytes(SourceData).size(), 0u);
            EXPECT_EQ(board.ReadBytes("DRIVE_D/FILES/SAME.ZIP"), "the first file");
            EXPECT_EQ(
                NamesIn(board, DestData),
                (std::vector<std::string>{"OWN.ZIP", c.FirstName, "OTHER.ZIP", c.SecondName}));
            continue;
        }
        ASSERT_NE(refused, nullptr);
        // The line names the second entry, in its own spelling: for "Same.zip" followed by
        // "SAME.ZIP" it says SAME.ZIP. It is padded to the width of the screen to show that
        // nothing follows it.
        std::string line =
            "  File: " + std::string(c.SecondName) + " is tagged twice for D:\\FILES\\";
        line.resize(80, ' ');
        EXPECT_EQ(RowText(*refused, 14), line);
        // One clash gives one line: the first of the pair is not reported as well.
        EXPECT_EQ(RowText(*refused, 15), std::string(80, ' '));
        EXPECT_TRUE(HasTextAt(NextKeyWait(r, *refused), 30, 7, "Pick Destination Area"));
        EXPECT_TRUE(SameRecords(board.ReadEntries(SourceData), source));
        EXPECT_TRUE(
            SameRecords(board.ReadEntries(DestData), {FullEntry("OWN.ZIP", "D:\\FILES\\")}));
        // Neither of the two files has landed, not even the one that came first and found the name
        // free.
        EXPECT_EQ(FilesIn(board, "DRIVE_D/FILES"), std::vector<std::string>{"OWN.ZIP"});
        EXPECT_EQ(board.ReadBytes(c.FirstHost), "the first file");
        EXPECT_EQ(board.ReadBytes(c.SecondHost), "the second file");
        EXPECT_EQ(board.ReadBytes("FILES/OTHER.ZIP"), Content('x', 10));
    }
}

// The same two files moved without the check, as when a file takes the name
// after it: the second move never replaces the first one's file. A copy's
// target that cannot be made and a rename onto a name that is there are a
// MOVE ERROR: the move stops with each entry beside its file, and nothing
// after it moves.
TEST(MoveFiles, AMoveNeverReplacesAFileThatTookItsName) {
    // The cases cover copy and rename on both sides of the clash. In the two mixed ones the names
    // differ in case, so on the host they are two names and only the DOS rule makes them one.
    struct Case {
        const char *Name;
        const char *FirstPath, *FirstHost, *FirstName;
        const char *SecondPath, *SecondHost, *SecondName;
        const char *Landed; // the first file in the destination, below the board
    } cases[] = {
        {"copy, then copy", "C:\\SRC\\", "SRC/SAME.ZIP", "SAME.ZIP", "C:\\SRC2\\", "SRC2/SAME.ZIP",
         "SAME.ZIP", "DRIVE_D/FILES/SAME.ZIP"},
        {"rename, then copy", "D:\\SRC\\", "DRIVE_D/SRC/Same.zip", "Same.zip", "C:\\FILES\\",
         "FILES/SAME.ZIP", "SAME.ZIP", "DRIVE_D/FILES/Same.zip"},
        {"copy, then rename", "C:\\FILES\\", "FILES/SAME.ZIP", "SAME.ZIP", "D:\\SRC\\",
         "DRIVE_D/SRC/Same.zip", "Same.zip", "DRIVE_D/FILES/SAME.ZIP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        std::vector<FileRecord> source = {FullEntry(c.FirstName, c.FirstPath),
                                          FullEntry(c.SecondName, c.SecondPath),
                                          FullEntry("LAST.ZIP", "C:\\FILES\\")};
        WriteMoveBoard(board, source);
        WriteHostFile(board.Path(c.FirstHost), "the first file");
        WriteHostFile(board.Path(c.SecondHost), "the second file");
        board.WriteFile("FILES/LAST.ZIP", 10);
        // MoveTaggedRecords is called directly, which leaves out the check that would refuse these
        // tags. The destination areas must be loaded first, since the area is given as a number in
        // that list.
        ScenarioResult r = RunScenario(board.Dir.Path, {}, [] {
            OpenTaggedList(1, 1, "TTT");
            LoadDestAreas(2);
            MoveTaggedRecords(2, 1);
            EndProgram(0);
        });
        // EndProgram(0) stands behind the move, so exit code 1 shows that the move itself ended
        // the program and did not return.
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_TRUE(ScreenHas(r.Last(), "MOVE ERROR!!!!!")) << ScreenPicture(r.Last());
        EXPECT_EQ(board.ReadBytes(c.Landed), "the first file");
        EXPECT_FALSE(board.Exists(c.FirstHost));
        EXPECT_EQ(board.ReadBytes(c.SecondHost), "the second file");
        EXPECT_EQ(board.ReadBytes("FILES/LAST.ZIP"), Content('x', 10));
        // OWN.ZIP and the first file make two. A third would be a partial or temporary copy of the
        // second.
        EXPECT_EQ(FilesIn(board, "DRIVE_D/FILES").size(), 2u);
        // The first entry has left the source although the move stopped after it: what is finished
        // is carried through, and what is not keeps its entry where its file is. LAST.ZIP was
        // tagged but not reached.
        EXPECT_TRUE(SameRecords(board.ReadEntries(SourceData), {source[1], source[2]}));
        EXPECT_TRUE(
            SameRecords(board.ReadEntries(DestData), {FullEntry("OWN.ZIP", "D:\\FILES\\"),
                                                      WithFilePath(source[0], "D:\\FILES\\")}));
    }
}

TEST(MoveFiles, FreeSpaceEqualToTheRequiredSpacePasses) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    // A copy needs the file's size plus one. For a file of 1000 bytes 1001 free bytes are enough
    // and 1000 are not. The third case, 3221225472 bytes, is past what a signed 32-bit number
    // holds. In the last no file is written, so 0 bytes are required, yet the free space of -1 is
    // still less.
    struct Case {
        std::int64_t Free, Size;
        const char *DestPath;
        bool Moves;
        const char *FreeText, *RequiredText;
    } cases[] = {
        {1001, 1000, "D:\\FILES\\", true, nullptr, nullptr},
        {1000, 1000, "D:\\FILES\\", false, "1000 Bytes", "1001 Bytes"},
        {std::int64_t(3) << 30, std::int64_t(3) << 30, "D:\\FILES\\", false, "3221225472 Bytes",
         "3221225473 Bytes"},
        // A drive there is not has no space at all, so even a move that needs none is refused.
        {1000, -1, "Q:\\FILES\\", false, "-1 Bytes", "0 Bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "free " << c.Free << ", size " << c.Size);
        TestBoard board;
        std::vector<FileRecord> source = {FullEntry("A.ZIP", "C:\\FILES\\")};
        WriteMoveBoard(board, source, c.DestPath);
        // A size below 0 means that the source file is left out.
        if (c.Size >= 0) {
            ASSERT_TRUE(
                WriteHostFileOfSize(board.Path("FILES/A.ZIP"), static_cast<std::uint64_t>(c.Size)));
        }
        std::int64_t free = c.Free;
        // Two spaces, as a lack of space is told in two steps, first on the check's own screen and
        // then in a message. The Escs lead out from the area pick that follows.
        ScenarioResult r = RunScenario(
            board.Dir.Path, MoveKeys("T", 2, 1, Keys({" ", " ", KeyEsc, KeyEsc, KeyEsc, KeyEsc})),
            [free] {
                // The pretended figure has to be set in the child before the program starts. On
                // drive Q: it does not count: the screen shows -1 although 1000 was given.
                PretendDiskFree(free);
                StartProgram();
            });
        EXPECT_EQ(board.Exists("DRIVE_D/FILES/A.ZIP"), c.Moves);
        EXPECT_EQ(board.ReadEntries(SourceData).empty(), c.Moves);
        // The texts are null in the case that moves, so they must not be read there.
        if (c.Moves) continue;
        const ScreenSnapshot *check = FindScreen(r, "Not enough disk space.");
        ASSERT_NE(check, nullptr);
        EXPECT_TRUE(HasTextAt(*check, 12, 11, "Free Disk Space: " + std::string(c.FreeText)));
        EXPECT_TRUE(
            HasTextAt(*check, 12, 12, "Required Disk Space: " + std::string(c.RequiredText)));
        EXPECT_TRUE(HasTextAt(*check, 49, 11, "Not enough disk space."));
        EXPECT_TRUE(HasTextAt(*check, 49, 12, "Choose Another Area."));
        const ScreenSnapshot &message = NextKeyWait(r, *check);
        EXPECT_TRUE(
            HasTextAt(message, 10, 10, "         Message: NOT Enough Free Space on Destination"));
        // Two key waits after the check's screen: the message is the first, the area pick the
        // second.
        EXPECT_TRUE(HasTextAt(NextKeyWait(r, *check, 2), 30, 7, "Pick Destination Area"));
        EXPECT_TRUE(SameRecords(board.ReadEntries(SourceData), source));
    }
#endif
}

#ifdef VFEDIT_FAULT_SEAM
// The check run on its own for conference 1's area 1, tagged as given, towards
// conference 2's area 1; the screen recorded at a key wait after it (or at the
// refusal's own wait). The exit code is 0 when it passed, 9 when not.
ScenarioResult RunCheck(const TestBoard &board, std::string_view tags,
                        std::int64_t free = 5000000000) {
    // The lambda keeps a string of its own, so it does not depend on the characters the view
    // points to.
    std::string kept(tags);
    return RunScenario(board.Dir.Path, Keys({" ", " "}), [kept, free] {
        PretendDiskFree(free);
        OpenTaggedList(1, 1, kept);
        // CheckDestination takes an area number in the list loaded here, so conference 2 has to be
        // loaded before it.
        LoadDestAreas(2);
        bool exists = false;
        std::vector<FileRecord> tagged;
        // A code of its own, so that rows that could not be read are not taken for a refusal (9)
        // or a pass (0).
        if (!ReadRowsAsLoaded(DataFile, TaggedRows(), tagged)) std::exit(124);
        bool passed = CheckDestination(1, tagged, exists);
        // A check that passes goes on without a key, so this wait is what gets its screen
        // recorded.
        WaitForKey();
        EndProgram(passed ? 0 : 9);
    });
}
#endif

TEST(MoveFiles, TheCheckCountsTheSizePlusOneOfEachFileToBeCopied) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    // In the first case the 300 and 500 bytes stay on drive D:, where a rename needs no room, and
    // 1000 + 1 remain. The second file set differs by the drive letter's case alone and is counted
    // in full. In the third the empty file still counts 1, and 1 + 8193 makes 8194.
    struct Case {
        const char *Name;
        std::vector<FileRecord> Entries;
        std::vector<std::pair<std::string, std::size_t>> Files;
        const char *Required;
    } cases[] = {
        {"two on the destination's drive, one of 1000 bytes on another",
         {FullEntry("A.ZIP", "D:\\SRC\\"), FullEntry("B.ZIP", "D:\\SRC\\"),
          FullEntry("C.ZIP", "C:\\FILES\\")},
         {{"DRIVE_D/SRC/A.ZIP", 300}, {"DRIVE_D/SRC/B.ZIP", 500}, {"FILES/C.ZIP", 1000}},
         "1001 Bytes"},
        {"a lower-case drive letter is another drive",
         {FullEntry("A.ZIP", "d:\\SRC\\")},
         {{"DRIVE_D/SRC/A.ZIP", 1000}},
         "1001 Bytes"},
        {"files of 0 and 8192 bytes",
         {FullEntry("A.ZIP", "C:\\FILES\\"), FullEntry("B.ZIP", "C:\\FILES\\")},
         {{"FILES/A.ZIP", 0}, {"FILES/B.ZIP", 8192}},
         "8194 Bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        WriteMoveBoard(board, c.Entries);
        for (const auto &[file, size] : c.Files)
            board.WriteFile(file, size);
        ScenarioResult r = RunCheck(board, std::string(c.Entries.size(), 'T'));
        EXPECT_EQ(r.ExitCode, 0);
        const ScreenSnapshot &s = FirstScreen(r, "Function: Checking Free Drive Space");
        EXPECT_TRUE(
            HasTextAt(s, 12, 10, "Function: Checking Free Drive Space & Existance of Files"));
        EXPECT_TRUE(HasTextAt(s, 12, 11, "Free Disk Space: 5000000000 Bytes"));
        EXPECT_TRUE(HasTextAt(s, 12, 12, "Required Disk Space: " + std::string(c.Required) + " "));
        // The check writes its lines about files from row 14 on; a blank row means that it found
        // nothing to say.
        EXPECT_EQ(RowText(s, 14), std::string(80, ' '));
    }
#endif
}

// The free space in full up to its fourteen places before column 49, the
// required space in full up to ten; past them scaled, the free space cut down
// and the required rounded up, so that a refusal shows more required than free.
TEST(MoveFiles, FiguresShowInFullWhereTheyFitAndARefusalNeverReadsAsFitting) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    // Size equals Free in the refused cases, so the copy lacks exactly one byte. 9999999999 + 1
    // has eleven digits and is scaled: 9.31 GiB goes up to 9.4. The free space in the last case
    // has fifteen digits, and its 112.28 TiB is cut to 112.2. Rounded the other way, a refusal by
    // one byte could read as if the file fitted.
    struct Case {
        std::int64_t Free, Size; // the copy needs Size + 1
        const char *FreeText, *RequiredText;
        bool Refused;
    } cases[] = {
        {9999999999, 9999999999, "9999999999 Bytes", "9.4 GiB", true},
        {12345678901, 12345678901, "12345678901 Bytes", "11.5 GiB", true},
        {123456789012, 123456789012, "123456789012 Bytes", "115.0 GiB", true},
        {12345678901234, 12345678901234, "12345678901234 Bytes", "11.3 TiB", true},
        {123456789012345, 1000, "112.2 TiB", "1001 Bytes", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Free);
        TestBoard board;
        WriteMoveBoard(board, {FullEntry("A.ZIP", "C:\\FILES\\")});
        ASSERT_TRUE(
            WriteHostFileOfSize(board.Path("FILES/A.ZIP"), static_cast<std::uint64_t>(c.Size)));
        ScenarioResult r = RunCheck(board, "T", c.Free);
        EXPECT_EQ(r.ExitCode, c.Refused ? 9 : 0);
        const ScreenSnapshot &s = FirstScreen(r, "Function: Checking Free Drive Space");
        std::string free = "Free Disk Space: " + std::string(c.FreeText);
        std::string required = "Required Disk Space: " + std::string(c.RequiredText);
        // Columns 12 to 48, up to where the refusal's text begins. "Free Disk Space: " takes 17 of
        // these 37, which leaves 20 for fourteen digits and " Bytes"; the longer label of the
        // required space leaves 16, for ten digits. Comparing the full width also shows leftovers
        // of a longer figure.
        EXPECT_EQ(TextAt(s, 12, 11, 37), free + std::string(37 - free.size(), ' '));
        EXPECT_EQ(TextAt(s, 12, 12, 37), required + std::string(37 - required.size(), ' '));
        EXPECT_EQ(HasTextAt(s, 49, 11, "Not enough disk space."), c.Refused);
        EXPECT_EQ(HasTextAt(s, 49, 12, "Choose Another Area."), c.Refused);
    }
#endif
}

TEST(MoveFiles, MissingSourcesAreListedAndTheLinesScroll) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    TestBoard board;
    std::vector<FileRecord> entries;
    for (int i = 1; i <= 12; ++i)
        entries.push_back(FullEntry("F" + std::to_string(i) + ".ZIP", "C:\\FILES\\"));
    WriteMoveBoard(board, entries);
    ScenarioResult r = RunCheck(board, std::string(12, 'T'));
    // Missing files do not refuse the move: they need no space, and their entries can move without
    // them.
    EXPECT_EQ(r.ExitCode, 0);
    const ScreenSnapshot &s = FirstScreen(r, "Function: Checking Free Drive Space");
    // Twelve lines from row 14 pass the bottom row once: everything moved up a row.
    EXPECT_TRUE(HasTextAt(s, 12, 9, "Function: Checking Free Drive Space"));
    // The lines filled rows 14 to 25, and the line end after the twelfth moved the screen up: F1
    // is on row 13, F12 on row 24, and row 25 is empty.
    EXPECT_EQ(TextAt(s, 1, 13, 40), "  File: C:\\FILES\\F1.ZIP does not exist. ");
    EXPECT_EQ(TextAt(s, 1, 24, 41), "  File: C:\\FILES\\F12.ZIP does not exist. ");
    EXPECT_EQ(RowText(s, 25), std::string(80, ' '));
    // The required space is written at its fixed place after the scroll.
    EXPECT_TRUE(HasTextAt(s, 12, 11, "Required Disk Space: 0 Bytes"));
    // Column 33 is where the figure goes, behind the 21 characters of its label from column 12.
    // The label has scrolled to row 11, so the figure on row 12 now stands without it.
    EXPECT_TRUE(HasTextAt(s, 33, 12, "0 Bytes"));
#endif
}

TEST(MoveFiles, TwoFilesAreRenamedAndOneIsCopied) {
    TestBoard board;
    std::vector<FileRecord> source = {FullEntry("A.ZIP", "D:\\SRC\\"),
                                      FullEntry("B.ZIP", "D:\\SRC\\"),
                                      FullEntry("C.ZIP", "C:\\FILES\\", 1000)};
    WriteMoveBoard(board, source);
    board.WriteFile("DRIVE_D/SRC/A.ZIP", 300);
    WriteHostFile(board.Path("DRIVE_D/SRC/B.ZIP"), "b");
    WriteHostFile(board.Path("FILES/C.ZIP"), Content('c', 1000));
    // Both inodes have to be read before the run, as the source names are gone after it.
    const ino_t a = InodeOf(board, "DRIVE_D/SRC/A.ZIP");
    const ino_t c = InodeOf(board, "FILES/C.ZIP");
    RunProgram(board, MoveKeys("TTT", 2, 1, Keys({" ", KeyEsc, KeyEsc})));
    EXPECT_EQ(InodeOf(board, "DRIVE_D/FILES/A.ZIP"), a); // renamed
    EXPECT_NE(InodeOf(board, "DRIVE_D/FILES/C.ZIP"), c); // a copy
    EXPECT_EQ(board.ReadBytes("DRIVE_D/FILES/A.ZIP"), Content('x', 300));
    EXPECT_EQ(board.ReadBytes("DRIVE_D/FILES/B.ZIP"), "b");
    EXPECT_EQ(board.ReadBytes("DRIVE_D/FILES/C.ZIP"), Content('c', 1000));
    EXPECT_EQ(FilesIn(board, "DRIVE_D/SRC"), std::vector<std::string>{});
    EXPECT_EQ(FilesIn(board, "FILES"), std::vector<std::string>{".keep"});
    EXPECT_EQ(board.ReadBytes(SourceData).size(), 0u);
    // Moved entries go behind the destination's own, in the order of the source and with the new
    // path, no matter whether the file was renamed or copied.
    std::vector<FileRecord> expected = {FullEntry("OWN.ZIP", "D:\\FILES\\")};
    for (const FileRecord &e : source)
        expected.push_back(WithFilePath(e, "D:\\FILES\\"));
    EXPECT_TRUE(SameRecords(board.ReadEntries(DestData), expected));
}

// One DOS file moved as a move's plan moves it, with the texts the move shows.
bool MoveOneFile(const std::string &source, const std::string &destPath) {
    // Cuts behind the last backslash: "C:\FILES\A.ZIP" gives the path "C:\FILES\" and the name
    // "A.ZIP". Without a backslash, npos + 1 wraps to 0 and the whole text is the name.
    const std::size_t cut = source.rfind('\\') + 1;
    FileRecord entry = PlainEntry(source.substr(cut));
    entry.FilePath.Assign(source.substr(0, cut));
    const PlannedEntry planned = PlanEntryMove(entry, 0, destPath);
    // A source that is not there is planned with no step, so there is no progress line for it;
    // MoveDosFile still gets the plan and reports success.
    if (planned.Step != FileStep::None) ShowMoving(planned);
    bool placed = false;
    // A failure must return before the finishing below, so that the source file is left as it was.
    if (!MoveDosFile(planned, ShowCopied, placed)) return false;
    FinishDosFileMove(planned);
    return true;
}

TEST(MoveFiles, MovingOneFileShowsItsProgress) {
    // The figure counts blocks of 8k and includes the last read, which finds a short block or
    // none. So 0 and 1000 bytes show 8k, 8192 bytes show 16k, and 1 << 20, which is 128 blocks,
    // shows 129 * 8 = 1032k. (2 << 20) + 8197 is 257 blocks and 5 bytes, hence 258 * 8 = 2064k. A
    // rename shows "FAT Move" instead, but not for the lower-case d:, which is copied.
    struct Case {
        const char *Source, *Host;
        std::size_t Size;
        const char *Progress;
    } cases[] = {
        {"D:\\SRC\\A.ZIP", "DRIVE_D/SRC/A.ZIP", 10, "FAT Move]"},
        {"C:\\FILES\\A.ZIP", "FILES/A.ZIP", 0, "8k]"},
        {"C:\\FILES\\A.ZIP", "FILES/A.ZIP", 1000, "8k]"},
        {"C:\\FILES\\A.ZIP", "FILES/A.ZIP", 8192, "16k]"},
        {"C:\\FILES\\A.ZIP", "FILES/A.ZIP", 16384, "24k]"},
        // Runs of blocks that the host copies at once count block by block.
        {"C:\\FILES\\A.ZIP", "FILES/A.ZIP", 1 << 20, "1032k]"},
        {"C:\\FILES\\A.ZIP", "FILES/A.ZIP", (2 << 20) + 8197, "2064k]"},
        {"d:\\SRC\\A.ZIP", "DRIVE_D/SRC/A.ZIP", 100, "8k]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Source << ", " << c.Size << " bytes");
        TestBoard board;
        std::string bytes;
        // The pattern repeats every 251 bytes, out of step with the blocks, so a block left out,
        // doubled or swapped changes the content.
        for (std::size_t k = 0; k < c.Size; ++k)
            bytes += static_cast<char>(k * 7 % 251);
        ASSERT_TRUE(WriteHostFile(board.Path(c.Host), bytes));
        board.WriteFile("DRIVE_D/FILES/.keep", 0);
        std::string source = c.Source;
        ScenarioResult r = RunScenario(board.Dir.Path, Keys({" "}), [source] {
            bool moved = MoveOneFile(source, "D:\\FILES\\");
            // Without a key wait here the finished progress line would not be recorded as a screen
            // of its own before the program ends.
            WaitForKey();
            EndProgram(moved ? 0 : 9);
        });
        EXPECT_EQ(r.ExitCode, 0);
        const ScreenSnapshot &s = FirstScreen(r, "Moving File: ");
        EXPECT_TRUE(
            HasTextAt(s, 12, 10, "Moving File: A.ZIP        [" + std::string(c.Progress) + " "));
        EXPECT_EQ(board.ReadBytes("DRIVE_D/FILES/A.ZIP"), bytes);
        EXPECT_FALSE(board.Exists(c.Host));
        // The copy took its name whole: nothing else stands beside it.
        EXPECT_EQ(FilesIn(board, "DRIVE_D/FILES"), (std::vector<std::string>{".keep", "A.ZIP"}));
    }
}

TEST(MoveFiles, AMissingSourceMovesNothingAndATargetThatCannotBeMadeFails) {
    TestBoard board;
    board.WriteFile("FILES/B.ZIP", 10);
    board.WriteFile("DRIVE_D/FILES/B.ZIP/inside", 1); // a directory stands in the target's name
    ScenarioResult r = RunScenario(board.Dir.Path, Keys({" "}), [] {
        bool missing = MoveOneFile("C:\\FILES\\A.ZIP", "D:\\FILES\\");
        bool blocked = MoveOneFile("C:\\FILES\\B.ZIP", "D:\\FILES\\");
        WaitForKey();
        // Each result has a bit of its own. The expected 1 means that the missing file counted as
        // moved and the blocked one did not; 3 would mean that both did.
        EndProgram((missing ? 1 : 0) + (blocked ? 2 : 0));
    });
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_FALSE(board.Exists("DRIVE_D/FILES/A.ZIP"));
    EXPECT_EQ(board.ReadBytes("FILES/B.ZIP"), Content('x', 10));
    EXPECT_EQ(FilesIn(board, "DRIVE_D/FILES"), std::vector<std::string>{"B.ZIP"});
    // The first progress line seen is B's, so the missing A showed none. The bracket is still
    // empty, as no block was counted before the target failed.
    EXPECT_TRUE(HasTextAt(FirstScreen(r, "Moving File: "), 12, 10, "Moving File: B.ZIP        [ "));
}

// The check lists missing files but lets them pass. Their entries get the destination's path like
// the others, although no file stands there.
TEST(MoveFiles, EntriesOfMissingSourcesStillMove) {
    TestBoard board;
    std::vector<FileRecord> source = {FullEntry("A.ZIP", "C:\\FILES\\"),
                                      FullEntry("B.ZIP", "C:\\FILES\\")};
    WriteMoveBoard(board, source);
    RunProgram(board, MoveKeys("TT", 2, 1, Keys({" ", KeyEsc, KeyEsc})));
    EXPECT_EQ(board.ReadBytes(SourceData).size(), 0u);
    EXPECT_TRUE(SameRecords(board.ReadEntries(DestData), {FullEntry("OWN.ZIP", "D:\\FILES\\"),
                                                          WithFilePath(source[0], "D:\\FILES\\"),
                                                          WithFilePath(source[1], "D:\\FILES\\")}));
    EXPECT_EQ(FilesIn(board, "DRIVE_D/FILES"), std::vector<std::string>{"OWN.ZIP"});
}

TEST(MoveFiles, AMissingDestinationDataFileStopsBeforeAnythingMoves) {
    TestBoard board;
    std::vector<FileRecord> source = {FullEntry("A.ZIP", "C:\\FILES\\")};
    WriteMoveBoard(board, source);
    board.WriteFile("FILES/A.ZIP", 10);
    // The area still names its data file, but the file is gone: it is the opening that fails, not
    // the choice of the area.
    ASSERT_EQ(std::remove(board.Path(DestData).c_str()), 0);
    // This stop reads a line, not a key: "ok" is typed and shown, and Enter ends the program. The
    // Esc behind it is spare.
    ScenarioResult r = RunProgram(board, MoveKeys("T", 2, 1, Keys({"o", "k", KeyEnter, KeyEsc})));
    EXPECT_EQ(r.ExitCode, 1);
    // The line goes at the cursor, behind the step on row 10, and wraps.
    const ScreenSnapshot *asked = FindScreen(r, "MovesConference has no Data File");
    ASSERT_NE(asked, nullptr);
    // From column 12 there is room for 69 characters. The step's 33 and the first 36 of the
    // message fill them, and the rest, "ed with it. ", goes on at the start of row 11.
    EXPECT_TRUE(HasTextAt(*asked, 12, 10,
                          "Function: Prepping For File MovesConference has no Data File Associat"));
    EXPECT_TRUE(HasTextAt(*asked, 1, 11, "ed with it. "));
    EXPECT_EQ(asked->CursorX, 1);
    EXPECT_EQ(asked->CursorY, 12);
    EXPECT_TRUE(HasTextAt(r.Last(), 1, 12, "ok "));
    EXPECT_EQ(r.Last().Kind, SnapshotProgramEnd);
    EXPECT_TRUE(SameRecords(board.ReadEntries(SourceData), source));
    EXPECT_EQ(board.ReadBytes("FILES/A.ZIP"), Content('x', 10));
    // The stop must not create the missing data file either, or the next attempt would find an
    // empty one and go on.
    EXPECT_FALSE(board.Exists(DestData));
    EXPECT_FALSE(board.Exists("DRIVE_D/FILES/A.ZIP"));
}

TEST(MoveFiles, AMoveErrorLeavesEveryEntryWithItsFile) {
    TestBoard board;
    // The third entry stops the move. D is left untagged, so it shows that the removal from the
    // source takes out the rows that moved and no others.
    std::vector<FileRecord> source = {
        FullEntry("A.ZIP", "C:\\FILES\\"), FullEntry("B.ZIP", "C:\\FILES\\"),
        FullEntry("SUB\\C.ZIP", "C:\\FILES\\"), FullEntry("D.ZIP", "C:\\FILES\\")};
    WriteMoveBoard(board, source);
    for (const char *name : {"A.ZIP", "B.ZIP", "SUB/C.ZIP", "D.ZIP"})
        board.WriteFile(std::string("FILES/") + name, 100);
    // C's name holds a directory that the destination lacks: its copy cannot be made.
    ScenarioResult r = RunProgram(board, MoveKeys("TTT", 2, 1, {}));
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(ScreenHas(r.Last(), "MOVE ERROR!!!!!"));
    // A and B moved; C and D stay where they were, entries and files.
    EXPECT_TRUE(SameRecords(board.ReadEntries(SourceData), {source[2], source[3]}));
    EXPECT_TRUE(SameRecords(board.ReadEntries(DestData), {FullEntry("OWN.ZIP", "D:\\FILES\\"),
                                                          WithFilePath(source[0], "D:\\FILES\\"),
                                                          WithFilePath(source[1], "D:\\FILES\\")}));
    // SUB is listed because C.ZIP is still inside it.
    EXPECT_EQ(FilesIn(board, "FILES"), (std::vector<std::string>{".keep", "D.ZIP", "SUB"}));
    EXPECT_EQ(board.ReadBytes("FILES/SUB/C.ZIP"), Content('x', 100));
    EXPECT_EQ(FilesIn(board, "DRIVE_D/FILES"),
              (std::vector<std::string>{"A.ZIP", "B.ZIP", "OWN.ZIP"}));
    EXPECT_EQ(board.ReadBytes("DRIVE_D/FILES/B.ZIP"), Content('x', 100));
}

// An entry holds 50 characters of FilePath: a destination path of 50 moves, whole
// in every entry; one of 51 is refused before anything moves.
TEST(MoveFiles, ADestinationPathLongerThanAnEntryHoldsIsRefused) {
    for (std::size_t length : {50u, 51u}) {
        SCOPED_TRACE(length);
        TestBoard board;
        std::vector<FileRecord> source = {FullEntry("A.ZIP", "C:\\FILES\\")};
        // The drive, the colon and two backslashes take 4 characters: 46 letters make a path of
        // 50, and 47 make 51.
        const std::string dir(length - 4, 'L');
        const std::string path = "D:\\" + dir + "\\";
        ASSERT_EQ(path.size(), length);
        WriteMoveBoard(board, source, path);
        board.WriteFile("FILES/A.ZIP", 10);
        // The directory is there for both lengths, so only the length can bring the refusal.
        board.WriteFile("DRIVE_D/" + dir + "/.keep", 0);
        ScenarioResult r =
            RunProgram(board, MoveKeys("T", 2, 1, Keys({" ", KeyEsc, KeyEsc, KeyEsc, KeyEsc})));
        const ScreenSnapshot *refused = FindScreen(r, "Message: Destination File Path");
        EXPECT_EQ(r.ExitCode, 1);
        if (length == 50) {
            EXPECT_EQ(refused, nullptr);
            EXPECT_EQ(board.ReadBytes(SourceData).size(), 0u);
            EXPECT_TRUE(
                SameRecords(board.ReadEntries(DestData),
                            {FullEntry("OWN.ZIP", "D:\\FILES\\"), WithFilePath(source[0], path)}));
            // Read from the field itself. The comparison above builds its expected entry through
            // the same field, so a path cut short would be cut on both sides and still match.
            EXPECT_EQ(board.ReadEntries(DestData).at(1).FilePath.Text(), path);
            EXPECT_EQ(board.ReadBytes("DRIVE_D/" + dir + "/A.ZIP"), Content('x', 10));
            continue;
        }
        ASSERT_NE(refused, nullptr);
        EXPECT_TRUE(
            HasTextAt(*refused, 10, 10, "Message: Destination File Path is over 50 characters."));
        EXPECT_TRUE(HasTextAt(*refused, 10, 11, "         Please Choose another Area."));
        EXPECT_TRUE(HasTextAt(NextKeyWait(r, *refused), 30, 7, "Pick Destination Area"));
        EXPECT_TRUE(SameRecords(board.ReadEntries(SourceData), source));
        EXPECT_EQ(board.ReadBytes("FILES/A.ZIP"), Content('x', 10));
    }
}

} // namespace

TEST(MoveFiles, ADestinationDirectoryThatIsNotThereIsRefusedAndNothingMoves) {
    // A rename (the same drive) and a copy (another drive) would both stop part-way.
    const auto PaddedRow = [](std::string text) {
        text.resize(80, ' ');
        return text;
    };
    // The sources are on C:, so the first path would be a rename and the second a copy; both need
    // the directory.
    for (const char *destPath : {"C:\\NOWHERE\\", "D:\\NOWHERE\\"}) {
        SCOPED_TRACE(destPath);
        TestBoard board;
        std::vector<FileRecord> source = {FullEntry("A.ZIP", "C:\\FILES\\"),
                                          FullEntry("B.ZIP", "C:\\FILES\\")};
        WriteMoveBoard(board, source, destPath);
        // B.ZIP is not written, so that the check has a second thing to report.
        board.WriteFile("FILES/A.ZIP", 10);
        const std::string destData = board.ReadBytes(DestData);
        ScenarioResult r =
            RunProgram(board, MoveKeys("TT", 2, 1, Keys({" ", KeyEsc, KeyEsc, KeyEsc, KeyEsc})));
        const ScreenSnapshot *refused = FindScreen(r, "Message: Destination Directory");
        ASSERT_NE(refused, nullptr);
        // The trailing blanks fill columns 10 to 80, since the message is written over the lines
        // of the check and nothing of them may show through.
        EXPECT_TRUE(
            HasTextAt(*refused, 10, 10,
                      "Message: Destination Directory does not exist." + std::string(25, ' ')));
        EXPECT_TRUE(HasTextAt(*refused, 10, 11,
                              "         Please Choose another Area." + std::string(35, ' ')));
        EXPECT_EQ(TextAt(*refused, 10, 12, 71), std::string(71, ' '));
        EXPECT_EQ(RowText(*refused, 14),
                  PaddedRow("  Directory: " + std::string(destPath) + " does not exist."));
        // The check does not stop at the missing directory: the missing file is listed below it on
        // the same screen.
        EXPECT_EQ(RowText(*refused, 15), PaddedRow("  File: C:\\FILES\\B.ZIP does not exist."));
        EXPECT_TRUE(HasTextAt(NextKeyWait(r, *refused), 30, 7, "Pick Destination Area"));
        EXPECT_TRUE(SameRecords(board.ReadEntries(SourceData), source));
        EXPECT_EQ(board.ReadBytes(DestData), destData);
        EXPECT_EQ(board.ReadBytes("FILES/A.ZIP"), Content('x', 10));
        // The directory must not be made on the way to the refusal, on either drive.
        EXPECT_FALSE(board.Exists("NOWHERE"));
        EXPECT_FALSE(board.Exists("DRIVE_D/NOWHERE"));
        EXPECT_EQ(r.ExitCode, 1);
    }
}

// Run as nobody on a board that is nobody's but for one directory, root's,
// which nobody may read and not write: the destination, or the source's
// directory. A move into it (a rename within a drive, a copy across drives),
// or of a file that cannot be taken out of it, would stop part-way: it is
// refused before anything moves, the directory or the file named, and not a
// byte of the board changes.
TEST(MoveFiles, ADirectoryTheBoardsUserCannotWriteIsRefusedBeforeAnythingMoves) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the move as another user";
    // Two cases shut the destination, one for a rename and one for a copy. In the third the
    // destination is open, but taking a file out of a directory needs the right to write the
    // directory, even for the owner of the file.
    const struct {
        const char *Name;
        const char *DestPath;
        const char *Shut; // below the board, root's
        const char *Line; // the check's line for it
        const char *Said[2];
    } cases[] = {
        {"the destination, within a drive",
         "C:\\SHUT\\",
         "SHUT",
         "  Directory: C:\\SHUT\\ can not be written.",
         {"Message: Destination Directory Can Not Be Written: C:\\SHUT\\",
          "         Please Choose another Area."}},
        {"the destination, across drives",
         "D:\\PROG\\P3\\",
         "DRIVE_D/PROG/P3",
         "  Directory: D:\\PROG\\P3\\ can not be written.",
         {"Message: Destination Directory Can Not Be Written: D:\\PROG\\P3\\",
          "         Please Choose another Area."}},
        {"the source's directory",
         "D:\\FILES\\",
         "FILES",
         "  File: C:\\FILES\\A.ZIP can not be moved out of its directory.",
         {"Message: Tagged File Can Not Be Moved: C:\\FILES\\A.ZIP",
          "         Its Directory Can Not Be Written."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        const std::vector<FileRecord> source = {FullEntry("A.ZIP", "C:\\FILES\\")};
        WriteMoveBoard(board, source, c.DestPath);
        board.WriteFile("FILES/A.ZIP", 10);
        // The first two directories do not exist yet; in the third case FILES does, and the call
        // leaves it as it is.
        std::filesystem::create_directories(board.Path(c.Shut));
        // Giving the whole board away has to come first. Done after the next two steps, it would
        // hand the shut directory to nobody as well, and nothing would be refused.
        GiveBoardToNobody(board);
        ASSERT_EQ(::lchown(board.Path(c.Shut).c_str(), 0, 0), 0);
        // Others may list and enter the directory but not write it, so the check can see it and
        // must still refuse it.
        ASSERT_EQ(::chmod(board.Path(c.Shut).c_str(), 0755), 0);
        // Taken after the owners and modes are set, so that the comparison at the end shows what
        // the program did and not this preparation.
        const auto before = BoardPicture(board);
        ScenarioResult r = RunScenario(
            board.Dir.Path, MoveKeys("T", 2, 1, Keys({" ", KeyEsc, KeyEsc, KeyEsc, KeyEsc})), [] {
                // The user is changed in the child, before the program starts; the test itself
                // stays root and can still read the board and clear it away.
                BecomeNobody();
                StartProgram();
            });
        EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
        const ScreenSnapshot &refused = FirstScreen(r, Shown(10, 10, c.Said[0]));
        EXPECT_TRUE(HasTextAt(refused, 10, 11, c.Said[1])) << ScreenPicture(refused);
        EXPECT_TRUE(ScreenHas(refused, c.Line)) << ScreenPicture(refused);
        EXPECT_TRUE(HasTextAt(NextKeyWait(r, refused), 30, 7, "Pick Destination Area"));
        EXPECT_EQ(BoardPicture(board), before);
    }
}
