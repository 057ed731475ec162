// The data file: removal of records (one and many), partial records, DateText.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "board/data_file.h"
#include "dos/date_time.h"
#include "host/fault_seam.h"
#include "support/scenario.h"
#include "support/seam_skip.h"
#include "support/test_board.h"
#include "tui/terminal.h"

namespace {

// Records whose every byte is random, the bytes behind the texts included, so
// a comparison shows any byte a removal failed to carry.
std::vector<FileRecord> RandomRecords(int count, unsigned seed) {
    // The seed alone fixes the bytes, since std::mt19937 gives the same sequence on every
    // platform; a failing comparison therefore repeats on the next run.
    std::mt19937 random(seed);
    std::vector<FileRecord> records(static_cast<std::size_t>(count));
    for (FileRecord &r : records) {
        // Writing through unsigned char reaches the whole object, whatever its fields are, and
        // keeps the low eight bits of each number drawn.
        auto *bytes = reinterpret_cast<unsigned char *>(&r);
        for (std::size_t i = 0; i < sizeof r; ++i)
            bytes[i] = static_cast<unsigned char>(random());
    }
    return records;
}

bool SameBytes(const FileRecord &a, const FileRecord &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Removes the given record numbers from DATA/T.dir in a child; the exit code tells.
int RemoveInChild(const TestBoard &board, std::vector<std::int64_t> records) {
    // The records are captured by value, so the child works on its own list. Exit code 3 tells
    // that the file did not open and no removal was tried.
    return RunScenario(board.Dir.Path, {},
                       [records] {
                           if (!OpenDataFile(DataFile, "C:\\DATA\\T.dir")) EndProgram(3);
                           RemoveRecords(DataFile, records);
                           CloseDosFile(DataFile);
                       })
        .ExitCode;
}

TEST(RemoveRecords, KeepsEverySurvivorWholeAndInOrder) {
    const int count = 7;
    // Record numbers count from 0 and stand in ascending order. The patterns take the first, a
    // middle and the last record, neighbours, records apart, all seven and none; {1, 3} must leave
    // 0, 2, 4, 5 and 6.
    const std::vector<std::vector<std::int64_t>> patterns = {
        {0}, {3}, {6}, {1, 3}, {0, 1, 2, 3, 4, 5, 6}, {0, 6}, {2, 3, 4}, {5, 6}, {},
    };
    for (const auto &pattern : patterns) {
        TestBoard board;
        // The seed follows from the pattern's size, so two records removed give 2 * 31 + 7 = 69,
        // and patterns of one size start from the same records.
        std::vector<FileRecord> records =
            RandomRecords(count, static_cast<unsigned>(pattern.size() * 31 + 7));
        board.WriteEntries("DATA/T.dir", records);
        ASSERT_EQ(RemoveInChild(board, pattern), ScenarioReturned);
        // Built from the records in memory in their old order, so the comparison by place below
        // checks the order as well as the bytes.
        std::vector<FileRecord> expected;
        for (int i = 0; i < count; ++i)
            if (std::find(pattern.begin(), pattern.end(), i) == pattern.end())
                expected.push_back(records[static_cast<std::size_t>(i)]);
        // Read as raw bytes so that the length is compared exactly: a piece of a record left at
        // the end would show here. With all seven removed the file must be empty.
        std::string bytes = board.ReadBytes("DATA/T.dir");
        ASSERT_EQ(bytes.size(), expected.size() * sizeof(FileRecord))
            << pattern.size() << " removed";
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(std::memcmp(bytes.data() + i * sizeof(FileRecord), &expected[i],
                                  sizeof(FileRecord)),
                      0)
                << "record " << i;
    }
}

TEST(RemoveRecords, RecordsBehindTwoThousandStay) {
    TestBoard board;
    std::vector<FileRecord> records = RandomRecords(2600, 5);
    board.WriteEntries("DATA/T.dir", records);
    // Every other record of the first 2000, as a tagged file list would remove them.
    std::vector<std::int64_t> removed;
    // Removes 0, 2, ... 1998, a thousand records, which leaves 2600 - 1000 = 1600.
    for (int i = 0; i < 2000; i += 2)
        removed.push_back(i);
    ASSERT_EQ(RemoveInChild(board, removed), ScenarioReturned);
    std::vector<FileRecord> after = board.ReadEntries("DATA/T.dir");
    ASSERT_EQ(after.size(), 1600u);
    // The odd records close up, so old 1 comes first and old 1999 lands at 999. The untouched ones
    // follow directly: old 2000 at 1000 and old 2599 at 1599. The two middle checks sit on either
    // side of that seam.
    EXPECT_TRUE(SameBytes(after[0], records[1]));
    EXPECT_TRUE(SameBytes(after[999], records[1999]));
    EXPECT_TRUE(SameBytes(after[1000], records[2000]));
    EXPECT_TRUE(SameBytes(after[1599], records[2599]));
}

#ifdef VFEDIT_FAULT_SEAM
// 1100 records make three blocks of the removal; removing the first moves
// every other one.
constexpr int ThreeBlocks = 1100;
#endif

TEST(RemoveRecords, MovesTheSurvivorsABlockAtATime) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    TestBoard board;
    board.WriteEntries("DATA/T.dir", RandomRecords(ThreeBlocks, 11));
    ScenarioResult r = RunScenario(board.Dir.Path, {}, [] {
        OpenDataFile(DataFile, "C:\\DATA\\T.dir");
        // Stands between the open and the removal, because the expected count covers the removal's
        // own operations and not the open.
        DisarmFault();
        RemoveRecords(DataFile, {0});
        // The count is known only in the child, so it travels back as the exit code; 14 fits well
        // within the range an exit status can carry.
        EndProgram(FileOperationsSeen());
    });
    // A seek, a read, a seek and a write per block, then the seek and the cut.
    EXPECT_EQ(r.ExitCode, 3 * 4 + 2);
    EXPECT_EQ(board.ReadEntries("DATA/T.dir").size(), static_cast<std::size_t>(ThreeBlocks - 1));
#endif
}

TEST(RemoveRecords, CutShortAtAnyStepKeepsEverySurvivor) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const std::vector<FileRecord> records = RandomRecords(ThreeBlocks, 12);
    // The first record, one further in and the last: survivors move by one place up to 599 and by
    // two from 601 on, and the end of the file goes too.
    const std::vector<std::int64_t> removed = {0, 600, 1099};
    // Goes through the fourteen operations counted in the test above. Each step gets a fresh
    // board, since the file left by one failure must not be the start of the next.
    for (int step = 1; step <= 3 * 4 + 2; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        TestBoard board;
        board.WriteEntries("DATA/T.dir", records);
        ScenarioResult r = RunScenario(board.Dir.Path, {}, [step, removed] {
            OpenDataFile(DataFile, "C:\\DATA\\T.dir");
            // Armed only after the open, so that the fault falls in the removal.
            ArmFault(step, EIO);
            RemoveRecords(DataFile, removed);
        });
        EXPECT_TRUE(r.ExitCode == 100 || r.ExitCode == 101 || r.ExitCode == 156) << r.ExitCode;
        const std::string bytes = board.ReadBytes("DATA/T.dir");
        // Even a removal that failed must leave whole records, or the reading by records below
        // would not account for every byte.
        ASSERT_EQ(bytes.size() % sizeof(FileRecord), 0u);
        std::vector<FileRecord> after = board.ReadEntries("DATA/T.dir");
        for (int i = 0; i < ThreeBlocks; ++i) {
            if (std::find(removed.begin(), removed.end(), i) != removed.end()) continue;
            const FileRecord &survivor = records[static_cast<std::size_t>(i)];
            // Looked for anywhere in the file, not at a set place: a pass stopped part-way may
            // leave a survivor at its old place, its new one, or both.
            EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                    [&](const FileRecord &e) { return SameBytes(e, survivor); }))
                << "record " << i << " is lost";
        }
        // The other direction: each record left must equal one of the originals. A removed record
        // may still be there, but one mixed from two others may not.
        for (const FileRecord &e : after)
            EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const FileRecord &o) {
                return SameBytes(e, o);
            })) << "a record that was never written";
    }
#endif
}

TEST(DeleteRecord, FirstMiddleAndLastTakeTheCountFromTheFile) {
    struct Case {
        // Counts from 1, unlike the indexes in Left: row 1 removes record 0 and leaves 1 and 2.
        std::uint16_t Row;
        std::vector<int> Left;
    };
    for (const Case &c : {Case{1, {1, 2}}, Case{2, {0, 2}}, Case{3, {0, 1}}}) {
        TestBoard board;
        std::vector<FileRecord> records = RandomRecords(3, c.Row);
        board.WriteEntries("DATA/T.dir", records);
        std::uint16_t row = c.Row;
        ScenarioResult r = RunScenario(board.Dir.Path, {}, [row] {
            OpenDataFile(DataFile, "C:\\DATA\\T.dir");
            FileCount = 1; // a stale count must not shorten the file
            DeleteRecord(row);
        });
        ASSERT_EQ(r.ExitCode, ScenarioReturned);
        std::vector<FileRecord> after = board.ReadEntries("DATA/T.dir");
        // Rows 2 and 3 lie beyond the stale count of 1, and still exactly one record must go.
        ASSERT_EQ(after.size(), 2u) << "row " << c.Row;
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_TRUE(SameBytes(after[i], records[static_cast<std::size_t>(c.Left[i])]))
                << "row " << c.Row;
    }
}

TEST(DeleteRecord, InAFileOfMoreThanTwoThousandRecords) {
    TestBoard board;
    std::vector<FileRecord> records = RandomRecords(2100, 9);
    board.WriteEntries("DATA/T.dir", records);
    ScenarioResult r = RunScenario(board.Dir.Path, {}, [] {
        OpenDataFile(DataFile, "C:\\DATA\\T.dir");
        // Again a count that differs from the file, which holds 2100 records; the hundred behind
        // the count must survive.
        FileCount = 2000;
        DeleteRecord(2000);
    });
    ASSERT_EQ(r.ExitCode, ScenarioReturned);
    std::vector<FileRecord> after = board.ReadEntries("DATA/T.dir");
    ASSERT_EQ(after.size(), 2099u);
    // Row 2000 is index 1999. The record before it stays, old 2000 moves into its place, and the
    // last, old 2099, ends at 2098.
    EXPECT_TRUE(SameBytes(after[1998], records[1998]));
    EXPECT_TRUE(SameBytes(after[1999], records[2000]));
    EXPECT_TRUE(SameBytes(after[2098], records[2099]));
}

TEST(DataFile, APartialRecordAtTheEndIsNeitherReadNorCounted) {
    TestBoard board;
    std::vector<FileRecord> records = RandomRecords(2, 3);
    board.WriteEntries("DATA/T.dir", records);
    WriteHostFile(board.Path("DATA/T.dir"), board.ReadBytes("DATA/T.dir") + std::string(100, 'p'));
    ScenarioResult r = RunScenario(board.Dir.Path, {}, [] {
        OpenDataFile(DataFile, "C:\\DATA\\T.dir");
        FileRecord entry;
        int read = 0;
        // The end is asked for before each read, so a tail taken for a record would show as a
        // third read.
        while (!DosFileAtEnd(DataFile)) {
            ReadDosRecord(DataFile, &entry);
            ++read;
        }
        // Packs both answers into one exit code, reads in the tens and size in the units: two
        // reads and a size of two records give 22.
        EndProgram(static_cast<int>(10 * read + DosFileSize(DataFile)));
    });
    EXPECT_EQ(r.ExitCode, 22);
}

TEST(DataFile, OpensAnEmptyFileButNeverCreatesOne) {
    TestBoard board;
    board.WriteEntries("DATA/E.dir", {});
    ScenarioResult r = RunScenario(board.Dir.Path, {}, [] {
        bool empty = OpenDataFile(DataFile, "C:\\DATA\\E.dir") && DosFileAtEnd(DataFile);
        bool missing = OpenDataFile(DestDataFile, "C:\\DATA\\NONE.dir");
        // Ten for the empty file opened and at its end, one for the missing file opened. The
        // expected 10 means the first happened and the second did not; 11 would mean both.
        EndProgram((empty ? 10 : 0) + (missing ? 1 : 0));
    });
    EXPECT_EQ(r.ExitCode, 10);
    // Looked up on the host as well, since an open that reports failure could still have left a
    // file behind.
    EXPECT_FALSE(board.Exists("DATA/NONE.dir"));
}

TEST(DateText, MonthDayYear) {
    EXPECT_EQ(DateText(PackTime(DateTime{1980, 3, 5, 0, 0, 0})), "03/05/1980");
    // The last year the packed form can hold: seven bits counted from 1980 reach 1980 + 127 =
    // 2107. The time of day must not show in the text.
    EXPECT_EQ(DateText(PackTime(DateTime{2107, 12, 31, 23, 59, 58})), "12/31/2107");
    // The date is the upper sixteen bits. Here they are zero, so month and day come out as 00 and
    // the year as 1980, however full the time bits are.
    EXPECT_EQ(DateText(0x0000FFFF), "00/00/1980");
}

} // namespace
