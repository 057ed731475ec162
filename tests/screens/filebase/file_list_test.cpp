// The file list, opened from the area list of conference 1 on boards written for
// each case.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include "base/byte_figures.h"
#include "board/area_dir.h"
#include "dos/string_table.h"
#include "host/fault_seam.h"
#include "screens/filebase/file_list.h"
#include "shell/startup.h"
#include "support/picture.h"
#include "support/scenario.h"
#include "support/screen_finders.h"
#include "support/seam_skip.h"
#include "support/test_board.h"
#include "tui/colours.h"
#include "tui/keys.h"
#include "tui/pick.h"
#include "tui/terminal.h"

namespace {

// Conference 1, area `area`, then the given keys.
ScenarioResult OpenList(const TestBoard &board, const std::vector<std::uint16_t> &keys,
                        int area = 1) {
    // The script first picks conference 1, then steps down area - 1 times, so area 1 needs no
    // KeyDown and area 3 needs two. Enter opens the file list, which means the caller's keys start
    // with the list already waiting for input.
    std::vector<std::uint16_t> all = Keys({"1"});
    for (int i = 1; i < area; ++i)
        all.push_back(KeyDown);
    all.push_back(KeyEnter);
    all.insert(all.end(), keys.begin(), keys.end());
    // When keys is empty the script runs out at the list's first wait for a key, which is how a
    // test can stop the program with the list still open.
    return RunScenario(board.Dir.Path, all, [] { StartProgram(); });
}

// The file list as its first k keys leave it.
const ScreenSnapshot &ListScreen(const ScenarioResult &r, int k = 0) {
    // Counting starts at the first screen that shows the total, so the keys OpenList sends to
    // reach the list are not part of k. A pointer is used because the loop has to move on to
    // another snapshot, and a reference cannot be reseated.
    const ScreenSnapshot *s = &FirstScreen(r, "Total Files:");
    for (int i = 0; i < k; ++i)
        s = &NextKeyWait(r, *s);
    return *s;
}

// The file list's colours: the working colours where a picture has a blank;
// white for the title, the frame and a tagged row highlighted; light grey for
// the other rows; light green for the highlighted row.
const Legend ListColours = {{' ', Attribute(Yellow, Blue)},
                            {'w', Attribute(White, Black)},
                            {'l', Attribute(LightGrey, Black)},
                            {'g', Attribute(LightGreen, Black)}};

// The area record names its data file without an extension, while the entries go to the same path
// with .dir added; the two must agree or the list finds no data. The filePath argument matters
// only to tests of the free space figure, which is taken for that directory.
void WriteArea(const TestBoard &board, const std::vector<FileRecord> &entries,
               const std::string &filePath = "C:\\FILES\\") {
    board.WriteAreas(1, {MakeArea("Utilities", filePath, "C:\\DATA\\UTILS")});
    board.WriteEntries("DATA/UTILS.dir", entries);
}

TEST(FileList, TheDateViewOfOneEntryLaysOutEveryCellInItsColours) {
    TestBoard board;
    WriteArea(board, {PlainEntry("PKZIP.EXE", 42166, Stamp(1980, 3, 5))});
    // The first Esc leaves the list for the area list, and the other two back out of the program,
    // which then ends with exit code 1.
    ScenarioResult r = OpenList(board, Keys({KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &s = ListScreen(r);
    // The free space is the host's: only its label is known.
    EXPECT_TRUE(HasTextAt(s, 1, 1, "Free Space: "));
    // The label takes columns 1 to 12, so the figure starts at column 13. A value of -1 there
    // would mean that no free space could be found for C:\FILES\.
    EXPECT_NE(TextAt(s, 13, 1, 2), "-1");
    const Picture title = {
        "│Vantorix v1.40 File Base Editor v1.3│ Tag Size: 0",
        "╘════════════════════════════════════╛",
    };
    // The region is column, row, width and height: 23 + 58 - 1 = 80, the right edge. The title box
    // closes at column 60 and the tag size label starts at column 62, a position later tests rely
    // on.
    EXPECT_TRUE(ShowsPicture(s, {23, 1, 58, 2}, title));
    const Picture list = {
        "      FileName      Date                   Description",
        " ╒════════════════════════════════════════════════════════════════════════════╕",
        " │  PKZIP.EXE    03/05/1980 About PKZIP.EXE                                   │",
        " ╘════════════════════════════════════════════════════════════════════════════╛",
    };
    // Row 3 is the header and row 4 the top of the frame, so the first entry is on screen row 5.
    // Entry n of an unscrolled list is therefore on row 4 + n.
    EXPECT_TRUE(ShowsPicture(s, {1, 3, 80, 4}, list));
    EXPECT_TRUE(ShowsPicture(s, {1, 7, 80, 18}, {})); // blank below the window
    EXPECT_TRUE(ShowsPicture(
        s, {1, 25, 80, 1},
        {"Total Files:    1 [TAB]=Tag  [DEL]=Delete  [INS]=Move  [ENTER]=Edit [[]=Toggle"}));
    const Picture colours = {
        "                       wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
        "",
        "",
        " wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
        " wggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggw",
        " wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
    };
    // Comparing the whole screen also catches colour that spills outside the window, since blanks
    // in the picture demand the working colours.
    EXPECT_TRUE(ShowsColours(s, WholeScreen, colours, ListColours));
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(FileList, BracketCyclesTheViews) {
    TestBoard board;
    // The values try the edges of the columns. Disk 3 of 12 is padded to [03/12], an entry without
    // disks shows [00/00], and 100 needs a third digit and pushes its description one column
    // right. The eight digits of 12345678 do the same to the seven-place size, while -5 and 7 are
    // right-aligned in it. No entry is given a date, which shows as 00/00/1980.
    std::vector<FileRecord> entries = {
        MakeEntry({.DosName = "A.ZIP",
                   .Description = "three of twelve",
                   .ByteSize = 12345678,
                   .DiskNumber = 3,
                   .DiskCount = 12}),
        MakeEntry({.DosName = "B.ZIP", .Description = "none", .ByteSize = -5}),
        MakeEntry({.DosName = "C.ZIP",
                   .Description = "hundred",
                   .ByteSize = 7,
                   .DiskNumber = 100,
                   .DiskCount = 12}),
    };
    WriteArea(board, entries);
    // The list opens in the date view, so the third "[" comes back to where it began.
    ScenarioResult r = OpenList(board, Keys({"[", "[", "[", KeyEsc, KeyEsc, KeyEsc}));
    // Each "[" the next view, in turn.
    const struct {
        // The header text differs in each view, so it both finds the screen and labels a failure.
        const char *Header;
        Picture Rows; // rows 3 to 8
    } views[] = {
        {"FileName    Disks",
         {
             "      FileName    Disks                    Description",
             " ╒════════════════════════════════════════════════════════════════════════════╕",
             " │  A.ZIP        [03/12] three of twelve                                      │",
             " │  B.ZIP        [00/00] none                                                 │",
             " │  C.ZIP        [100/12] hundred                                             │",
             " ╘════════════════════════════════════════════════════════════════════════════╛",
         }},
        {"FileName     Size",
         {
             "      FileName     Size                    Description",
             " ╒════════════════════════════════════════════════════════════════════════════╕",
             " │  A.ZIP        12345678 three of twelve                                     │",
             " │  B.ZIP             -5 none                                                 │",
             " │  C.ZIP              7 hundred                                              │",
             " ╘════════════════════════════════════════════════════════════════════════════╛",
         }},
        {"FileName      Date",
         {
             "      FileName      Date                   Description",
             " ╒════════════════════════════════════════════════════════════════════════════╕",
             " │  A.ZIP        00/00/1980 three of twelve                                   │",
             " │  B.ZIP        00/00/1980 none                                              │",
             " │  C.ZIP        00/00/1980 hundred                                           │",
             " ╘════════════════════════════════════════════════════════════════════════════╛",
         }},
    };
    const ScreenSnapshot *s = nullptr;
    for (const auto &view : views) {
        // Each search starts from the screen found before it, which checks the order as well. The
        // date view is thus the one reached after the size view, not the one the list opened with.
        s = s ? &NextScreen(r, *s, view.Header) : &FirstScreen(r, view.Header);
        EXPECT_TRUE(ShowsPicture(*s, {1, 3}, view.Rows)) << view.Header;
    }
}

// Sizes of ten digits and more, the lowest a record holds too, are scaled
// into the size's seven places: the description and a tagged row's closing
// bracket stand where a seven-digit size puts them.
TEST(FileList, TheSizeViewScalesTenDigitsAndMoreSoEveryColumnStaysInPlace) {
    TestBoard board;
    // 2147483647 is just under 2 GiB and shows as 1.9, cut rather than rounded up. The lowest
    // value is exactly -2 GiB; "-2.0 GiB" would need eight places, so the decimal goes.
    // -1000000000 is about -0.93 GiB and shows as -1 GiB. The lowest value is written as a
    // subtraction because 2147483648 does not fit a 32-bit int.
    WriteArea(
        board,
        {MakeEntry({.DosName = "SEVEN.ZIP", .Description = "seven", .ByteSize = 1234567}),
         MakeEntry({.DosName = "TEN.ZIP", .Description = "ten", .ByteSize = 2147483647}),
         MakeEntry({.DosName = "ELEVEN.ZIP", .Description = "eleven", .ByteSize = -2147483647 - 1}),
         MakeEntry({.DosName = "BELOW.ZIP", .Description = "below", .ByteSize = -1000000000})});
    // Tab tags a row and moves the highlight down, so Tab, Down, Tab tags rows 1 and 3 and leaves
    // row 2 alone.
    ScenarioResult r =
        OpenList(board, Keys({"[", "[", KeyTab, KeyDown, KeyTab, KeyEsc, KeyEsc, KeyEsc}));
    // Five keys have been handled by then: two view changes, Tab, Down and Tab.
    const ScreenSnapshot &s = ListScreen(r, 5);
    const Picture rows = {
        "[ SEVEN.ZIP    1234567 seven                                            ]",
        "  TEN.ZIP      1.9 GiB ten                                               ",
        "[ ELEVEN.ZIP    -2 GiB eleven                                           ]",
        "  BELOW.ZIP     -1 GiB below                                             ",
    };
    EXPECT_TRUE(ShowsPicture(s, {3, 5}, rows));
}

TEST(FileList, TheViewCarriesOverToTheNextList) {
    TestBoard board;
    WriteArea(board, {PlainEntry("A.ZIP")});
    // Esc returns to the area list, and Enter there opens the same area a second time.
    ScenarioResult r = OpenList(board, Keys({"[", KeyEsc, KeyEnter, KeyEsc, KeyEsc, KeyEsc}));
    // The area list is looked for after the first file list, because it was also on screen before
    // it. Only then does the next "Total Files:" belong to the reopened list.
    const ScreenSnapshot &areas = NextScreen(r, FirstScreen(r, "Total Files:"), "Area Description");
    const ScreenSnapshot &again = NextScreen(r, areas, "Total Files:");
    EXPECT_TRUE(ScreenHas(again, "FileName    Disks")) << ScreenPicture(again);
}

TEST(FileList, TabTwiceRestoresTheTagCountAndSize) {
    TestBoard board;
    WriteArea(board,
              {PlainEntry("A.ZIP", 1234), PlainEntry("B.ZIP", 100), PlainEntry("C.ZIP", 10)});
    // KeyUp is needed because the first Tab moved the highlight to B.ZIP; without it the second
    // Tab would tag that row instead of untagging A.ZIP.
    ScenarioResult r = OpenList(board, Keys({KeyTab, KeyUp, KeyTab, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &tagged = ListScreen(r, 1);
    // The blank after the number is part of the check, as it shows that no further digits follow.
    EXPECT_TRUE(HasTextAt(tagged, 62, 1, "Tag Size: 1234 "));
    EXPECT_TRUE(HasTextAt(tagged, 3, 5, "[ "));
    // Four blanks from column 74 put the closing bracket at column 78, the last column inside the
    // frame.
    EXPECT_TRUE(HasTextAt(tagged, 74, 5, "    ]"));
    // The tagged row in the alternate colours; the highlight moved on to row 2.
    const Picture tagColours = {
        "llllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll",
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
        "llllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll",
    };
    EXPECT_TRUE(ShowsColours(tagged, {3, 5}, tagColours, ListColours));
    const ScreenSnapshot &untagged = ListScreen(r, 3);
    // "0 " is shorter than "1234 ", so the trailing blank proves that the old digits were wiped
    // and did not leave 0234.
    EXPECT_TRUE(HasTextAt(untagged, 62, 1, "Tag Size: 0 "));
    EXPECT_TRUE(HasTextAt(untagged, 3, 5, "  "));
}

TEST(FileList, TabOnTheLastRowKeepsTheHighlightThere) {
    TestBoard board;
    WriteArea(board, {PlainEntry("A.ZIP", 5), PlainEntry("B.ZIP", 7)});
    // KeyEnd goes to B.ZIP, where Tab has no next row to move to.
    ScenarioResult r = OpenList(board, Keys({KeyEnd, KeyTab, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &s = ListScreen(r, 2);
    EXPECT_TRUE(HasTextAt(s, 3, 6, "[ "));
    // The tagged row highlighted in the alternate colours.
    const Picture colours = {
        "llllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll",
        "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
    };
    EXPECT_TRUE(ShowsColours(s, {3, 5}, colours, ListColours));
    // Only the 7 bytes of B.ZIP are counted, so the tag went to the highlighted row.
    EXPECT_TRUE(HasTextAt(s, 62, 1, "Tag Size: 7"));
}

TEST(FileList, InsWithNoTaggedRowDoesNothing) {
    TestBoard board;
    WriteArea(board, {PlainEntry("A.ZIP", 5), PlainEntry("B.ZIP", 7)});
    // A row tagged and untagged again leaves nothing tagged.
    ScenarioResult r =
        OpenList(board, Keys({KeyTab, KeyUp, KeyTab, KeyIns, KeyEsc, KeyEsc, KeyEsc}));
    // The fourth key is Ins, so this is the screen right after it.
    const ScreenSnapshot &after = ListScreen(r, 4);
    // An assertion that stops the test, since the checks below mean nothing if the list is no
    // longer shown.
    ASSERT_TRUE(ScreenHas(after, "Total Files:    2")) << ScreenPicture(after);
    EXPECT_FALSE(ScreenHas(after, "Pick Destination"));
    // Attribute 10 is light green on black, the highlight of an untagged row. It is on row 6, the
    // second entry, because the Tab that untagged A.ZIP moved it there.
    EXPECT_EQ(AttrAt(after, 3, 6), 10); // the highlight stays where it was: not rebuilt
    EXPECT_TRUE(HasTextAt(after, 62, 1, "Tag Size: 0 "));
    // The very next key, an Esc, leaves the list, so Ins opened no prompt that would have taken
    // that key.
    EXPECT_TRUE(ScreenHas(NextKeyWait(r, after), "Area Description"));
}

TEST(FileList, HoldsTwoThousandRowsAtMost) {
    // 2000 entries fill the list exactly and 2500 go past the limit; both must show the same total
    // and the same last row.
    for (int count : {2000, 2500}) {
        TestBoard board;
        std::vector<FileRecord> entries;
        for (int i = 1; i <= count; ++i)
            entries.push_back(PlainEntry("F" + std::to_string(i) + ".ZIP"));
        WriteArea(board, entries);
        ScenarioResult r = OpenList(board, Keys({KeyEnd, KeyEsc, KeyEsc, KeyEsc}));
        EXPECT_TRUE(HasTextAt(ListScreen(r), 1, 25, "Total Files: 2000")) << count;
        // After KeyEnd the last entry is on row 23, the bottom row inside the frame. With 2500
        // entries it is still F2000, so the first 2000 are kept and the rest are left out.
        EXPECT_TRUE(HasTextAt(ListScreen(r, 1), 3, 23, "  F2000.ZIP   ")) << count;
        // The limit applies to the list alone: entries that were not shown must still be in the
        // data file afterwards.
        EXPECT_EQ(board.ReadEntries("DATA/UTILS.dir").size(), static_cast<std::size_t>(count));
    }
}

TEST(FileList, APartialRecordAtTheEndIsNoRow) {
    TestBoard board;
    std::vector<FileRecord> entries;
    // 257 is one more than a read block of 256 records, so the last whole record and the partial
    // one both fall in the second block.
    for (int i = 1; i <= 257; ++i)
        entries.push_back(PlainEntry("F" + std::to_string(i) + ".ZIP"));
    WriteArea(board, entries);
    // The 100 extra bytes are less than a record. Counting them as one would give a total of 258
    // and a last row of junk.
    WriteHostFile(board.Path("DATA/UTILS.dir"),
                  board.ReadBytes("DATA/UTILS.dir") + std::string(100, 'p'));
    ScenarioResult r = OpenList(board, Keys({KeyEnd, KeyEsc, KeyEsc, KeyEsc}));
    EXPECT_TRUE(HasTextAt(ListScreen(r), 1, 25, "Total Files:  257"));
    EXPECT_TRUE(HasTextAt(ListScreen(r, 1), 3, 23, "  F257.ZIP    "));
}

TEST(FileList, ReadsTheDataFileABlockOfRecordsAtATime) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    TestBoard board;
    std::vector<FileRecord> entries;
    for (int i = 1; i <= 2000; ++i)
        entries.push_back(PlainEntry("F" + std::to_string(i) + ".ZIP"));
    WriteArea(board, entries);
    // FileList is called directly, without StartProgram, so the scenario does the set-up itself
    // and fills Areas[1] by hand. DisarmFault stands right before the call so that the count
    // covers the list's own file operations. The count leaves the scenario as the exit code. A
    // single Esc is enough, as it makes FileList return.
    ScenarioResult r = RunScenario(board.Dir.Path, Keys({KeyEsc}), [] {
        InitPick();
        InitStringTables();
        Areas[1] = MakeArea("Utilities", "C:\\FILES\\", "C:\\DATA\\UTILS");
        DisarmFault();
        FileList(1);
        EndProgram(FileOperationsSeen());
    });
    // The open of the data file, then its records in reads of 256.
    EXPECT_EQ(r.ExitCode, 1 + 8);
    EXPECT_TRUE(HasTextAt(ListScreen(r), 1, 25, "Total Files: 2000"));
#endif
}

TEST(FileList, AFigureLongerThanItsPlaceIsScaledAndStaysInIt) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    struct Case {
        // The number of free bytes the scenario pretends the disk has.
        std::int64_t Free;
        // The label takes 12 columns and the figure 10, followed by the title's border and its
        // first letter, 24 in all. Ten digits just fit, while 10000000000 has eleven and becomes
        // 9.3 GiB. The blanks after a scaled figure keep the border at column 23. The border is
        // written as the screen's own byte, B3, because TextAt is compared byte for byte.
        const char *Left; // columns 1..24 of row 1
    } cases[] = {
        {9999999999, "Free Space: 9999999999\xB3V"},
        {10000000000, "Free Space: 9.3 GiB   \xB3V"},
        {std::int64_t{3} << 40, "Free Space: 3.0 TiB   \xB3V"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Free);
        TestBoard board;
        // The first size has nine digits and just fits the tag size's place. Adding 1 makes
        // 1000000000, which has ten and must be scaled: 1000000000 / 1048576 is 953.67, shown as
        // 953.6 MiB.
        WriteArea(board, {PlainEntry("A.ZIP", 999999999), PlainEntry("B.ZIP", 1)});
        std::int64_t free = c.Free;
        ScenarioResult r = RunScenario(
            board.Dir.Path, Keys({"1", KeyEnter, KeyTab, KeyTab, KeyEsc, KeyEsc, KeyEsc}), [free] {
                // The figure has to be set before the program starts, so that the first list
                // screen already shows it.
                PretendDiskFree(free);
                StartProgram();
            });
        // The left part is checked before and after both tags, since redrawing the tag size must
        // not disturb it.
        for (int k = 0; k <= 2; ++k)
            EXPECT_EQ(TextAt(ListScreen(r, k), 1, 1, 24), c.Left) << k;
        // Nine places for the tag size to the screen's edge; nothing goes on at row 2.
        EXPECT_EQ(TextAt(ListScreen(r, 1), 60, 1, 21), "\xB3 Tag Size: 999999999");
        EXPECT_EQ(TextAt(ListScreen(r, 2), 60, 1, 21), "\xB3 Tag Size: 953.6 MiB");
        EXPECT_EQ(TextAt(ListScreen(r, 2), 1, 2, 22), std::string(22, ' '));
    }
#endif
}

TEST(FileList, FreeSpaceIsMinusOneForAPointPathOrAnUnmappedDrive) {
    // One path relative to the current directory, one on a drive letter the board does not map,
    // and one whose drive is not a letter. The list must still open in each case, with -1 as its
    // figure.
    for (const char *path : {".\\NEW\\", "Q:\\FILES\\", "3:\\"}) {
        TestBoard board;
        WriteArea(board, {PlainEntry("A.ZIP")}, path);
        ScenarioResult r = OpenList(board, Keys({KeyEsc, KeyEsc, KeyEsc}));
        EXPECT_TRUE(HasTextAt(ListScreen(r), 1, 1, "Free Space: -1 ")) << path;
    }
}

// "Free Space:" is the figure of the filesystem that holds the area's
// directory, here another one linked into the drive, not the drive root's.
TEST(FileList, FreeSpaceIsThatOfTheFilesystemHoldingTheAreasDirectory) {
    TestBoard board;
    if (!board.LinkToOtherFilesystem("FILES")) GTEST_SKIP() << "no tmpfs under /dev/shm here";
    WriteArea(board, {PlainEntry("A.ZIP")});
    // Builds the text the screen should show: the blocks available to ordinary users times the
    // fragment size, fitted into the same ten places as on the screen. The closing blank keeps a
    // longer number from matching by its first digits.
    const auto shown = [](const std::string &dir) {
        struct statvfs fs;
        if (::statvfs(dir.c_str(), &fs) != 0) return std::string("(none)");
        const auto free = static_cast<std::int64_t>(fs.f_bavail * fs.f_frsize);
        return "Free Space: " + ByteCountText(free, 10) + " ";
    };
    const std::string there = shown(board.Path("FILES")), root = shown(board.Dir.Path);
    // With equal texts the test could not tell which filesystem was asked, so it is skipped.
    if (there == root) GTEST_SKIP() << "both filesystems show " << root;
    ScenarioResult r = OpenList(board, Keys({KeyEsc, KeyEsc, KeyEsc}));
    // Other programs may use the filesystem meanwhile: its figure before or after.
    const std::string after = shown(board.Path("FILES"));
    EXPECT_TRUE(HasTextAt(ListScreen(r), 1, 1, there) || HasTextAt(ListScreen(r), 1, 1, after))
        << ScreenPicture(ListScreen(r));
}

TEST(FileList, AnEmptyDataFileHasNoFiles) {
    TestBoard board;
    // Writing no entries still makes the data file, which sets this case apart from a missing one.
    WriteArea(board, {});
    // The blank is the key that dismisses the message. The list never opens, so two Esc from the
    // area list end the program.
    ScenarioResult r = OpenList(board, Keys({" ", KeyEsc, KeyEsc}));
    // The area list's Enter says so; its key goes back.
    const ScreenSnapshot &s = NextKeyWait(r, FirstScreen(r, "Area Description"));
    EXPECT_TRUE(HasTextAt(s, 15, 8, "No Files in Area [Utilities]"));
    EXPECT_TRUE(ScreenHas(NextKeyWait(r, s), "Area Description"));
    // The swap file must not be left behind when there is nothing to list.
    EXPECT_FALSE(board.Exists("filer.vxa"));
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(FileList, AMissingDataFileIsSaidAndNothingIsMade) {
    TestBoard board;
    // Only the area record is written here, so the DATA/UTILS.dir it refers to does not exist.
    board.WriteAreas(1, {MakeArea("Utilities", "C:\\FILES\\", "C:\\DATA\\UTILS")});
    ScenarioResult r = OpenList(board, Keys({" ", KeyEsc, KeyEsc}));
    const ScreenSnapshot &s = NextKeyWait(r, FirstScreen(r, "Area Description"));
    EXPECT_TRUE(HasTextAt(s, 25, 10, "This Area has no Data File Associated with it."));
    EXPECT_TRUE(ScreenHas(NextKeyWait(r, s), "Area Description"));
    // Trying to open the area must not create an empty data file as a side effect.
    EXPECT_FALSE(board.Exists("DATA/UTILS.dir"));
    EXPECT_FALSE(board.Exists("filer.vxa"));
}

TEST(FileList, TheSwapFileLivesWhileTheListIsShownAndGoesWithIt) {
    TestBoard board;
    WriteArea(board, {PlainEntry("A.ZIP")});
    // The script ends while the list is shown: a stop leaves the swap file behind.
    ScenarioResult stopped = OpenList(board, {});
    EXPECT_EQ(stopped.ExitCode, ScriptEndExitCode);
    EXPECT_TRUE(board.Exists("filer.vxa"));
    // The second run uses the same board, so it starts with the swap file of the stopped run still
    // in place. It must open the list regardless and delete the file on leaving.
    ScenarioResult left = OpenList(board, Keys({KeyEsc}));
    EXPECT_FALSE(board.Exists("filer.vxa"));
    EXPECT_TRUE(ScreenHas(left.Last(), "Area Description"));
}

TEST(FileList, TypingALetterOpensTheEditorOnThatRow) {
    TestBoard board;
    WriteArea(board, {PlainEntry("A.ZIP"), PlainEntry("B.ZIP"), PlainEntry("C.ZIP")});
    // One Esc more than usual, because the first closes the editor and returns to the list.
    ScenarioResult r = OpenList(board, Keys({"c", KeyEsc, KeyEsc, KeyEsc, KeyEsc}));
    // Back from the editor, the list has the found row highlighted.
    const ScreenSnapshot &list = NextScreen(r, FirstScreen(r, " DOS File Name:"), "Total Files:");
    // Row 7 is the third entry, C.ZIP, so the letter moved the highlight there before the editor
    // opened.
    EXPECT_EQ(AttrAt(list, 3, 7), 10);
}

} // namespace
