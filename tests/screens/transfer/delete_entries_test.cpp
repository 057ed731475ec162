// Deleting the tagged entries of a file list: from the file list's Del on
// boards written for each case, and run directly on a prepared list where the
// screen it leaves is what counts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "board/data_file.h"
#include "screens/transfer/delete_entries.h"
#include "shell/startup.h"
#include "transfer_board.h"
#include "tui/console.h"
#include "tui/keys.h"
#include "tui/terminal.h"

namespace {

// Host-side name of the area's data file. WriteArea gives the area the DOS path C:\DATA\UTILS, and
// the records land in this file under the board's folder, so the two spellings have to change
// together.
const char *const DataFileHost = "DATA/UTILS.dir";

// The order is part of the contract: tests pick survivors by index, so entries[0] is A.ZIP and
// entries[4] is E.ZIP, and the list shows them in the same order.
std::vector<FileRecord> FiveEntries() {
    std::vector<FileRecord> entries;
    for (const char *name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"})
        entries.push_back(FullEntry(name, "C:\\FILES\\"));
    return entries;
}

// Only the area and its records are written here. Tests that need the DOS files themselves create
// them with WriteFile, because an entry can stand in the list without its file.
void WriteArea(const TestBoard &board, const std::vector<FileRecord> &entries) {
    board.WriteAreas(1, {MakeArea("Utilities", "C:\\FILES\\", "C:\\DATA\\UTILS")});
    board.WriteEntries(DataFileHost, entries);
}

// Goes through the whole program, so the keys have to open the list, answer the questions and then
// leave again with Esc.
ScenarioResult RunProgram(const TestBoard &board, const std::vector<std::uint16_t> &keys) {
    return RunScenario(board.Dir.Path, keys, [] { StartProgram(); });
}

// Runs the deletion on conference 1's area 1 tagged as given; the child's exit
// code is FileCount afterwards, and the screen is recorded at one key wait.
ScenarioResult RunDeletion(const TestBoard &board, std::string_view tags, bool eraseDosFiles) {
    // The lambda captures an owned string, because a string_view would only point at the caller's
    // characters. Each character stands for one row from the top and T marks a tagged one, so
    // ".T.T." tags B.ZIP and D.ZIP.
    std::string kept(tags);
    // The single Esc is consumed by WaitForKey below; the deletion itself is called with its
    // answer already given and asks for no key.
    return RunScenario(board.Dir.Path, Keys({KeyEsc}), [kept, eraseDosFiles] {
        OpenTaggedList(1, 1, kept);
        DeleteTaggedEntries(eraseDosFiles);
        WaitForKey();
        EndProgram(FileCount);
    });
}

TEST(DeleteEntries, TaggedRowsTwoAndFourOfFiveLeaveTheOthersInOrder) {
    TestBoard board;
    std::vector<FileRecord> entries = FiveEntries();
    WriteArea(board, entries);
    for (const char *name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"})
        board.WriteFile(std::string("FILES/") + name, 10);
    // Tab tags the highlighted row and moves one down. From A.ZIP, Down reaches B.ZIP, Tab tags it
    // and lands on C.ZIP, Down reaches D.ZIP and Tab tags that. After Del, "y" agrees to drop the
    // entries and "n" keeps the DOS files.
    ScenarioResult r = RunProgram(board, Keys({"1", KeyEnter, KeyDown, KeyTab, KeyDown, KeyTab,
                                               KeyDel, "y", "n", KeyEsc, KeyEsc, KeyEsc}));
    EXPECT_TRUE(SameRecords(board.ReadEntries(DataFileHost), {entries[0], entries[2], entries[4]}));
    // The second answer was no, so B.ZIP and D.ZIP lose their entries but stay on disk.
    EXPECT_EQ(FilesIn(board, "FILES"),
              (std::vector<std::string>{"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"}));
    const ScreenSnapshot *rebuilt = FindScreen(r, "Total Files:    3");
    ASSERT_NE(rebuilt, nullptr);
    // C.ZIP has moved up to row 6, where B.ZIP stood, and the blanks in front of it show that no
    // tag mark was left behind on that row.
    EXPECT_TRUE(HasTextAt(*rebuilt, 3, 6, "  C.ZIP "));
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(DeleteEntries, NoToTheFirstQuestionDeletesNothingAndKeepsTheTags) {
    TestBoard board;
    std::vector<FileRecord> entries = FiveEntries();
    WriteArea(board, entries);
    // There is no second Tab before the second Del, so that deletion can only work on the tag set
    // before the "n".
    ScenarioResult r = RunProgram(board, Keys({"1", KeyEnter, KeyDown, KeyTab, KeyDel, "n", KeyDel,
                                               "y", "n", KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &asked = FirstScreen(r, "Delete File Entries?");
    EXPECT_TRUE(HasTextAt(asked, 30, 10, "Delete File Entries? ")) << ScreenPicture(asked);
    // The key wait right after the question is the list as it looks once "n" has been taken.
    const ScreenSnapshot &back = NextKeyWait(r, asked);
    ASSERT_TRUE(ScreenHas(back, "Total Files:    5")) << ScreenPicture(back);
    // The bracket is the tag mark. A.ZIP is listed on row 5, which puts B.ZIP on row 6 and C.ZIP,
    // where Tab moved the highlight, on row 7.
    EXPECT_TRUE(HasTextAt(back, 3, 6, "[ B.ZIP "));
    EXPECT_TRUE(HasTextAt(back, 62, 1, "Tag Size: 100 "));
    EXPECT_EQ(AttrAt(back, 3, 7), 10); // the highlight where Tab left it
    // The tag still stands: the second Del deletes that entry.
    EXPECT_TRUE(SameRecords(board.ReadEntries(DataFileHost),
                            {entries[0], entries[2], entries[3], entries[4]}));
}

TEST(DeleteEntries, WithoutErasingOnlyTheFunctionTextIsWritten) {
    TestBoard board;
    WriteArea(board, FiveEntries());
    // The file exists on purpose: if the deletion erased despite the false flag, the byte check
    // below would notice.
    board.WriteFile("FILES/B.ZIP", 10);
    ScenarioResult r = RunDeletion(board, ".T.T.", false);
    EXPECT_EQ(r.ExitCode, 3);
    const ScreenSnapshot &s = FirstScreen(r, "Function: Cleaning Up Directory");
    EXPECT_TRUE(HasTextAt(s, 12, 10, "Function: Cleaning Up Directory "));
    // Row 11 is where the first "Deleting File:" line goes when erasing. Here it stays blank over
    // all 80 columns, with the cursor waiting at its start.
    EXPECT_EQ(RowText(s, 11), std::string(80, ' '));
    EXPECT_EQ(s.CursorX, 1);
    EXPECT_EQ(s.CursorY, 11);
    EXPECT_EQ(board.ReadBytes("FILES/B.ZIP"), std::string(10, 'x'));
    EXPECT_EQ(NamesIn(board, DataFileHost), (std::vector<std::string>{"A.ZIP", "C.ZIP", "E.ZIP"}));
}

TEST(DeleteEntries, EveryRowTaggedEmptiesTheDataFile) {
    TestBoard board;
    WriteArea(board, FiveEntries());
    // Five Tabs tag all five rows, the last row included. The space comes where other runs have
    // their first Esc, since the empty-area message appears instead of a list.
    ScenarioResult r = RunProgram(board, Keys({"1", KeyEnter, KeyTab, KeyTab, KeyTab, KeyTab,
                                               KeyTab, KeyDel, "y", "n", " ", KeyEsc, KeyEsc}));
    // Raw bytes are checked rather than parsed records, so a leftover piece of a record would show
    // up too.
    EXPECT_EQ(board.ReadBytes(DataFileHost).size(), 0u);
    const ScreenSnapshot *empty = FindScreen(r, "No Files in Area [");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(HasTextAt(*empty, 15, 8, "No Files in Area [Utilities]"));
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(DeleteEntries, OnlyTheExactTagWordCounts) {
    TestBoard board;
    std::vector<FileRecord> entries = FiveEntries();
    WriteArea(board, entries);
    ScenarioResult r = RunScenario(board.Dir.Path, {}, [] {
        // Passing whole words instead of the T string puts near misses in the tags. Only the
        // second row holds exactly "TRUE"; other letter case or a trailing blank does not count,
        // so B.ZIP alone goes and 5 - 1 = 4 entries remain.
        OpenTaggedList(1, 1, std::vector<std::string>{"true", "TRUE", "True", "TRUE ", "FALSE"});
        DeleteTaggedEntries(false);
        EndProgram(FileCount);
    });
    EXPECT_EQ(r.ExitCode, 4);
    EXPECT_TRUE(SameRecords(board.ReadEntries(DataFileHost),
                            {entries[0], entries[2], entries[3], entries[4]}));
}

TEST(DeleteEntries, ErasingSaysEachFileFromTheLastRowOnAndOneThatDoesNotOpenIsNotFoundButGoes) {
    TestBoard board;
    WriteArea(board, FiveEntries());
    board.WriteFile("FILES/A.ZIP", 10);
    board.WriteFile("FILES/B.ZIP", 10);
    board.WriteFile("FILES/C.ZIP", 10);
    // C.ZIP and D.ZIP reach the same message by different ways: one is present but
    // write-protected, the other was never created.
    ASSERT_EQ(::chmod(board.Path("FILES/C.ZIP").c_str(), 0444), 0); // read-only: not opened
    // D.ZIP is missing.
    ScenarioResult r = RunDeletion(board, ".TTT.", true);
    EXPECT_EQ(r.ExitCode, 2);
    const ScreenSnapshot &s = FirstScreen(r, "Function: Cleaning Up Directory");
    EXPECT_TRUE(HasTextAt(s, 12, 10, "Function: Cleaning Up Directory"));
    // The rows are worked from the bottom up, so D.ZIP is reported first, then C.ZIP, then B.ZIP.
    // The text takes 40 columns with " Not Found." and 29 without, and the padding fills the row
    // to 80, which also proves nothing else was left on it.
    EXPECT_EQ(RowText(s, 11), "Deleting File: C:\\FILES\\D.ZIP Not Found." + std::string(40, ' '));
    EXPECT_EQ(RowText(s, 12), "Deleting File: C:\\FILES\\C.ZIP Not Found." + std::string(40, ' '));
    EXPECT_EQ(RowText(s, 13), "Deleting File: C:\\FILES\\B.ZIP" + std::string(51, ' '));
    EXPECT_EQ(s.CursorY, 14);
    // C.ZIP survives on disk although its entry is gone: a failed erase does not keep the record.
    EXPECT_EQ(FilesIn(board, "FILES"), (std::vector<std::string>{"A.ZIP", "C.ZIP"}));
    EXPECT_EQ(NamesIn(board, DataFileHost), (std::vector<std::string>{"A.ZIP", "E.ZIP"}));
}

TEST(DeleteEntries, TheFileListPassesTheSecondAnswer) {
    TestBoard board;
    WriteArea(board, FiveEntries());
    board.WriteFile("FILES/B.ZIP", 10);
    ScenarioResult r = RunProgram(
        board, Keys({"1", KeyEnter, KeyDown, KeyTab, KeyDel, "y", "y", KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot *asked = FindScreen(r, "Delete DOS Files? ");
    ASSERT_NE(asked, nullptr);
    // The second question appears while the first one still shows its echoed "y", so both answers
    // can be told apart on one screen.
    EXPECT_TRUE(HasTextAt(*asked, 30, 10, "Delete File Entries? y"));
    EXPECT_FALSE(board.Exists("FILES/B.ZIP"));
    EXPECT_EQ(NamesIn(board, DataFileHost),
              (std::vector<std::string>{"A.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"}));
}

TEST(DeleteEntries, RecordsBehindTheListedRowsStay) {
    TestBoard board;
    std::vector<FileRecord> entries;
    // Three more records than the 2000 the list shows, so F2001 to F2003 exist only in the data
    // file.
    for (int i = 1; i <= 2003; ++i)
        entries.push_back(PlainEntry("F" + std::to_string(i) + ".ZIP"));
    WriteArea(board, entries);
    // The first Tab tags F1, End jumps to the last listed row, and the second Tab tags F2000.
    RunProgram(board, Keys({"1", KeyEnter, KeyTab, KeyEnd, KeyTab, KeyDel, "y", "n", KeyEsc, KeyEsc,
                            KeyEsc}));
    // Indexes 1 to 1998 are F2 to F1999, and the tail from index 2000 on is F2001 to F2003. Left
    // out are index 0 and index 1999, the two tagged rows. Rewriting the file from the listed rows
    // alone would lose the tail.
    std::vector<FileRecord> expected(entries.begin() + 1, entries.begin() + 1999);
    expected.insert(expected.end(), entries.begin() + 2000, entries.end());
    EXPECT_TRUE(SameRecords(board.ReadEntries(DataFileHost), expected));
}

// A DOS file that is a link to a single file: the deletion removes the link,
// whether what it points to lies outside the drive or in it, and the file
// pointed to keeps every byte.
TEST(DeleteEntries, ErasingALinkToAFileRemovesTheLinkNotTheFile) {
    TestBoard board;
    TempDir elsewhere;
    std::vector<FileRecord> entries = FiveEntries();
    WriteArea(board, entries);
    board.WriteFile("FILES/A.ZIP", 10); // the untagged entry's, and the folder
    const std::string outside = elsewhere / "KEPT.BIN", inside = board.Path("FILES/KEPT.BIN");
    const std::string outsideBytes = "outside the drive\n", insideBytes = "inside the drive\n";
    std::ofstream(outside, std::ios::binary) << outsideBytes;
    std::ofstream(inside, std::ios::binary) << insideBytes;
    ASSERT_EQ(::symlink(outside.c_str(), board.Path("FILES/B.ZIP").c_str()), 0);
    // A relative target is resolved from the link's own folder, so this one points at
    // FILES/KEPT.BIN, while B.ZIP holds a full path out of the board.
    ASSERT_EQ(::symlink("KEPT.BIN", board.Path("FILES/D.ZIP").c_str()), 0);
    ScenarioResult r = RunDeletion(board, ".T.T.", true);
    EXPECT_EQ(r.ExitCode, 3);
    const ScreenSnapshot &s = FirstScreen(r, "Function: Cleaning Up Directory");
    // No "Not Found." follows either name, so a link to a writable file is handled like a plain
    // file.
    EXPECT_EQ(RowText(s, 11), "Deleting File: C:\\FILES\\D.ZIP" + std::string(51, ' '));
    EXPECT_EQ(RowText(s, 12), "Deleting File: C:\\FILES\\B.ZIP" + std::string(51, ' '));
    struct stat st;
    // lstat looks at the link itself. stat would follow it, and would also fail if the target had
    // been removed and the link left dangling.
    EXPECT_NE(::lstat(board.Path("FILES/B.ZIP").c_str(), &st), 0);
    EXPECT_NE(::lstat(board.Path("FILES/D.ZIP").c_str(), &st), 0);
    EXPECT_EQ(board.ReadBytes("FILES/KEPT.BIN"), insideBytes);
    std::ifstream kept(outside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), outsideBytes);
    EXPECT_EQ(FilesIn(board, "FILES"), (std::vector<std::string>{"A.ZIP", "KEPT.BIN"}));
    EXPECT_TRUE(SameRecords(board.ReadEntries(DataFileHost), {entries[0], entries[2], entries[4]}));
}

} // namespace
