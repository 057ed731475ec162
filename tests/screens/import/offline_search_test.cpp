// The search for offline files, run alone in a board: which directory entries
// become rows, what each row holds, the progress line and the 2000-row end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/data_file.h"
#include "board/offline_lookups.h"
#include "board/offline_table.h"
#include "offline_board.h"
#include "screens/import/offline_search.h"
#include "support/scenario.h"
#include "support/screen_finders.h"
#include "tui/console.h"
#include "tui/keys.h"
#include "tui/terminal.h"

namespace {

struct Row {
    std::string Name, Size, Tag, Date;
    bool operator==(const Row &) const = default;
};

struct SearchRun {
    ScenarioResult Result;
    int FileCount = -1;
    std::vector<Row> Rows;
};

std::ostream &operator<<(std::ostream &out, const Row &r) {
    return out << r.Name << "|" << r.Size << "|" << r.Tag << "|" << r.Date;
}

// The search in a child on DATA/UTILS.dir, then a key wait that records the
// screen; the child writes FileCount and the rows to rows.txt.
SearchRun RunSearch(const TestBoard &board) {
    SearchRun run;
    run.Result = RunScenario(board.Dir.Path, {KeyEsc}, [] {
        if (!OpenDataFile(DataFile, "C:\\DATA\\UTILS.dir")) EndProgram(3);
        CreateOfflineTable();
        SearchOfflineFiles("C:\\FILES\\\\*.*");
        std::ofstream out("rows.txt", std::ios::binary);
        out << FileCount << "\n";
        for (std::uint16_t row = 1; row < FileCount; ++row) {
            for (std::uint16_t column = 0; column < OfflineTableColumns; ++column)
                out << GetTableText(OfflineTable, row, column) << "\t";
            out << "\n";
        }
        out.close();
        WaitForKey();
    });
    std::istringstream in(board.ReadBytes("rows.txt"));
    std::string line;
    if (std::getline(in, line)) run.FileCount = std::stoi(line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() == 4) run.Rows.push_back({cells[0], cells[1], cells[2], cells[3]});
    }
    return run;
}

std::vector<std::string> Names(const SearchRun &run) {
    std::vector<std::string> names;
    for (const Row &r : run.Rows)
        names.push_back(r.Name);
    return names;
}

// Host names below FILES; a name ending in "/" is a directory.
void WriteFiles(const TestBoard &board, const std::vector<std::string> &names) {
    ASSERT_EQ(::mkdir(board.Path("FILES").c_str(), 0755), 0);
    for (const std::string &name : names) {
        if (name.back() == '/')
            ASSERT_EQ(::mkdir(board.Path("FILES/" + name).c_str(), 0755), 0) << name;
        else
            board.WriteFile("FILES/" + name, 10);
    }
}

std::vector<FileRecord> EntriesNamed(const std::vector<std::string> &names) {
    std::vector<FileRecord> entries;
    for (const std::string &name : names)
        entries.push_back(PlainEntry(name));
    return entries;
}

TEST(OfflineSearch, OffersEveryEntryWithoutARecordOfItsName) {
    struct Case {
        const char *What;
        std::vector<std::string> Files;
        std::vector<std::string> Entries;
        std::vector<std::string> Offered;
    };
    const std::vector<Case> cases = {
        {"a lower-case entry hides the upper-case file",
         {"A.ZIP", "B.ZIP"},
         {"a.zip"},
         {".", "..", "B.ZIP"}},
        // "é" folds to "É" and "â" to "A"; "É" stays itself, so E.ZIP has no entry.
        {"accented letters fold as the board folds names",
         {"\xC3\x89.TXT", "A.ZIP", "E.ZIP"},
         {"\x82.txt", "\x83.zip", "\x90.ZIP"},
         {".", "..", "E.ZIP"}},
        {"a subdirectory and the dot entries are offered like files",
         {"SUB/", "R.TXT"},
         {},
         {".", "..", "R.TXT", "SUB"}},
        {"entries of the dot names hide them too",
         {"SUB/", "A.ZIP"},
         {".", "..", "SUB", "A.ZIP"},
         {}},
    };
    for (const Case &c : cases) {
        TestBoard board;
        WriteFiles(board, c.Files);
        std::vector<FileRecord> entries = EntriesNamed(c.Entries);
        WriteOfflineArea(board, &entries);
        SearchRun run = RunSearch(board);
        EXPECT_EQ(run.Result.ExitCode, ScenarioReturned) << c.What;
        EXPECT_EQ(Names(run), c.Offered) << c.What;
        EXPECT_EQ(run.FileCount, static_cast<int>(c.Offered.size()) + 1) << c.What;
        EXPECT_EQ(board.ReadBytes(OfflineDataName), RecordBytes(entries)) << c.What;
    }
}

TEST(OfflineSearch, ATrailingPartialRecordNamesNothing) {
    TestBoard board;
    WriteFiles(board, {"A.ZIP", "B.ZIP"});
    std::vector<FileRecord> entries = EntriesNamed({"A.ZIP", "B.ZIP"});
    // The second record cut one byte short: its name is all there, but not the record.
    std::string bytes = RecordBytes(entries);
    bytes.pop_back();
    WriteOfflineArea(board, nullptr);
    ASSERT_TRUE(WriteHostFile(board.Path(OfflineDataName), bytes));
    SearchRun run = RunSearch(board);
    EXPECT_EQ(Names(run), (std::vector<std::string>{".", "..", "B.ZIP"}));
    EXPECT_EQ(board.ReadBytes(OfflineDataName), bytes);
}

TEST(OfflineSearch, ARowHoldsNameSizeTagAndDate) {
    TestBoard board;
    WriteOfflineArea(board, nullptr);
    board.WriteEntries(OfflineDataName, {});
    ASSERT_TRUE(WriteHostFileOfSize(board.Path("FILES/B.ZIP"), 1234));
    ASSERT_TRUE(WriteHostFileOfSize(board.Path("FILES/BIG.ISO"), 3000000000ULL));
    ASSERT_EQ(::mkdir(board.Path("FILES/SUB").c_str(), 0755), 0);
    SetModified(board, "FILES/B.ZIP", 1995, 6, 7);
    SetModified(board, "FILES/BIG.ISO", 2001, 2, 3);
    SetModified(board, "FILES/SUB", 1980, 1, 1);
    SetModified(board, "FILES", 2024, 12, 31);
    SearchRun run = RunSearch(board);
    ASSERT_EQ(run.Rows.size(), 5u);
    EXPECT_EQ(run.Rows[0], (Row{".", "0", "FALSE", "12/31/2024"}));
    EXPECT_EQ(run.Rows[1].Name, "..");
    EXPECT_EQ(run.Rows[2], (Row{"B.ZIP", "1234", "FALSE", "06/07/1995"}));
    // The true size, past what an entry's ByteSize holds.
    EXPECT_EQ(run.Rows[3], (Row{"BIG.ISO", "3000000000", "FALSE", "02/03/2001"}));
    EXPECT_EQ(run.Rows[4], (Row{"SUB", "0", "FALSE", "01/01/1980"}));
}

TEST(OfflineSearch, TheProgressLineNamesTheLastEntryLookedAt) {
    TestBoard board;
    WriteFiles(board, {"LONG.TXT", "Z.Z"});
    std::vector<FileRecord> entries = EntriesNamed({"Z.Z"});
    WriteOfflineArea(board, &entries);
    SearchRun run = RunSearch(board);
    // The search waits for no key: the one wait is the test's own, after it.
    ASSERT_EQ(KeyWaits(run.Result), 1u);
    // The five blanks behind the name wipe what the longer name before left.
    EXPECT_EQ(RowText(FirstScreen(run.Result, "Searching For: "), 10),
              std::string(11, ' ') + "Searching For: Z.Z" + std::string(51, ' '));
    EXPECT_EQ(Names(run), (std::vector<std::string>{".", "..", "LONG.TXT"}));
}

TEST(OfflineSearch, EndsAtTheTwoThousandthRow) {
    TestBoard board;
    std::vector<std::string> files, entered;
    for (int i = 1; i <= 2100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.ZIP", i);
        files.push_back(name);
        if (i <= 100) entered.push_back(name);
    }
    WriteFiles(board, files);
    std::vector<FileRecord> entries = EntriesNamed(entered);
    WriteOfflineArea(board, &entries);
    SearchRun run = RunSearch(board);
    EXPECT_EQ(run.FileCount, 2001);
    ASSERT_EQ(run.Rows.size(), 2000u);
    EXPECT_EQ(run.Rows[2].Name, "F0101.ZIP");
    EXPECT_EQ(run.Rows[1999].Name, "F2098.ZIP");
    // The search stopped with the table full: F2099.ZIP was never looked at.
    EXPECT_TRUE(HasTextAt(FirstScreen(run.Result, "Searching For: "), 12, 10,
                          "Searching For: F2098.ZIP     "));
}

} // namespace
