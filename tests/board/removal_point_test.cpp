// Where the finishing after a kill finds a removal, and how it carries it on:
// the source as the pass leaves it part-way (every place below w holding its
// final record, the rest their old ones), then rewritten by the board at
// chosen places; the file afterwards compared record by record with what
// must remain, or left as it was where the plan cannot tell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/data_file.h"
#include "board/removal_point.h"
#include "support/scenario.h"
#include "support/test_board.h"
#include "tui/terminal.h"

namespace {

FileRecord Entry(const std::string &name, std::int16_t downloads, const std::string &text = "") {
    return MakeEntry({.DosName = name,
                      .FilePath = "C:\\FILES\\",
                      .Description = text.empty() ? "All of " + name : text,
                      .ByteSize = 100,
                      .UploadStamp = Stamp(1994, 7, 12, 13, 14, 16),
                      .Downloads = downloads});
}

// n entries, each its own but for those named alike (one name, path and
// upload time), which differ in Downloads alone.
std::vector<FileRecord> Entries(int n, const std::vector<int> &alike = {}) {
    std::vector<FileRecord> entries;
    for (int k = 0; k < n; ++k) {
        const bool same = std::find(alike.begin(), alike.end(), k) != alike.end();
        entries.push_back(same ? Entry("ALIKE.ZIP", static_cast<std::int16_t>(k), "Alike")
                               : Entry("E" + std::to_string(k) + ".ZIP", 1));
    }
    return entries;
}

std::vector<FileRecord> Survivors(const std::vector<FileRecord> &all,
                                  const std::vector<std::int64_t> &removed) {
    std::vector<FileRecord> kept;
    for (std::size_t k = 0; k < all.size(); ++k)
        if (!std::binary_search(removed.begin(), removed.end(), static_cast<std::int64_t>(k)))
            kept.push_back(all[k]);
    return kept;
}

// The file as the pass leaves it once it has written every place below w.
std::vector<FileRecord> Midway(const std::vector<FileRecord> &all,
                               const std::vector<std::int64_t> &removed, std::size_t w) {
    std::vector<FileRecord> now = all;
    const std::vector<FileRecord> kept = Survivors(all, removed);
    for (std::size_t p = 0; p < w; ++p)
        now[p] = kept[p];
    return now;
}

void RaiseDownloads(FileRecord &entry, int by = 1) {
    entry.Downloads.Set(static_cast<std::int16_t>(entry.Downloads.Get() + by));
}

bool Same(const std::vector<FileRecord> &a, const std::vector<FileRecord> &b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const FileRecord &x, const FileRecord &y) {
               return std::memcmp(&x, &y, sizeof x) == 0;
           });
}

// The finishing in a child: the found kind as its exit code, the pass
// carried on when it is found.
int Finish(const TestBoard &board, const std::vector<FileRecord> &before,
           const std::vector<std::int64_t> &removed) {
    return RunScenario(board.Dir.Path, {},
                       [before, removed] {
                           if (!OpenDataFile(DataFile, "C:\\DATA\\T.dir")) EndProgram(90);
                           RemovalDigests digests;
                           for (std::size_t k = static_cast<std::size_t>(removed.front());
                                k < before.size(); ++k)
                               AddRemovalDigests(digests, before[k]);
                           std::vector<FileRecord> gone;
                           for (std::int64_t r : removed)
                               gone.push_back(before[static_cast<std::size_t>(r)]);
                           RemovalPoint point;
                           const RemovalFound found = FindRemovalPoint(
                               DataFile, std::ssize(before), removed, gone, digests, point);
                           if (found == RemovalFound::Found && !point.Done)
                               CarryOnRemoval(DataFile, removed, point, std::ssize(before),
                                              nullptr);
                           CloseDosFile(DataFile);
                           EndProgram(static_cast<int>(found));
                       })
        .ExitCode;
}

struct Rewrite {
    std::size_t Place;
    int By = 1;
};

struct Case {
    const char *Name;
    std::vector<std::int64_t> Removed;
    std::size_t Written; // the pass's w at the kill
    std::vector<Rewrite> Rewrites;
    RemovalFound Found;
    // Of the survivors, the one that ends with the rewrite (raised by one);
    // -1 for none.
    int Raised;
};

// Twelve entries; 1, 2 and 5 removed; the end state holds nine. With w 5,
// survivors 6 and 7 stand at their final places 3 and 4 and at their old
// places 6 and 7.
const Case Cases[] = {
    {"a download at a survivor's old place, its final one written",
     {1, 2, 5},
     5,
     {{6}},
     RemovalFound::Found,
     3},
    {"the same at the last place written", {1, 2, 5}, 5, {{7}}, RemovalFound::Found, 4},
    {"a download at a survivor's final place", {1, 2, 5}, 5, {{3}}, RemovalFound::Found, 3},
    {"a download at a place not yet moved", {1, 2, 5}, 5, {{9}}, RemovalFound::Found, 6},
    {"a download on a removed record", {1, 2, 5}, 5, {{5}}, RemovalFound::Found, -1},
    {"the same download at both places", {1, 2, 5}, 5, {{3}, {6}}, RemovalFound::Found, 3},
    {"downloads at both places, unlike",
     {1, 2, 5},
     5,
     {{3}, {6, 2}},
     RemovalFound::ChangedTwice,
     -1},
    {"every survivor in place, a download behind them",
     {1, 2, 5},
     9,
     {{11}},
     RemovalFound::Found,
     8},
    // Its old record rewritten before the cut, or the cut made and an entry
    // alike appended since: the one reading cuts it, the other keeps it.
    {"the only place behind the survivors rewritten",
     {3},
     11,
     {{11}},
     RemovalFound::TwoReadings,
     -1},
    {"the only place behind the survivors, a removed one, rewritten",
     {11},
     11,
     {{11}},
     RemovalFound::TwoReadings,
     -1},
};

TEST(RemovalPoint, TheBoardsRewriteAfterAKillIsKeptOrThePlanIs) {
    for (const Case &c : Cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<FileRecord> before = Entries(12);
        std::vector<FileRecord> now = Midway(before, c.Removed, c.Written);
        for (const Rewrite &r : c.Rewrites)
            RaiseDownloads(now[r.Place], r.By);
        TestBoard board;
        board.WriteEntries("DATA/T.dir", now);
        EXPECT_EQ(Finish(board, before, c.Removed), static_cast<int>(c.Found));
        std::vector<FileRecord> expected = now;
        if (c.Found == RemovalFound::Found) {
            expected = Survivors(before, c.Removed);
            if (c.Raised >= 0) RaiseDownloads(expected[static_cast<std::size_t>(c.Raised)]);
        }
        EXPECT_TRUE(Same(board.ReadEntries("DATA/T.dir"), expected));
    }
}

// Entries alike at 3 and 4, differing in Downloads alone; 2 removed, so 4's
// final place is 3. Killed at w 3 or 4, place 3 holds 3 as it was or 4 as
// it is to be: told by its bytes. A download at place 3 makes it a rewrite
// of either, which would end apart: nothing is decided, and nothing changes.
TEST(RemovalPoint, EntriesAlikeAreToldByTheirBytesOrNotAtAll) {
    const std::vector<FileRecord> before = Entries(7, {3, 4});
    const std::vector<std::int64_t> removed = {2};
    for (std::size_t w : {3, 4}) {
        SCOPED_TRACE(testing::Message() << "killed at " << w);
        TestBoard board;
        board.WriteEntries("DATA/T.dir", Midway(before, removed, w));
        EXPECT_EQ(Finish(board, before, removed), static_cast<int>(RemovalFound::Found));
        EXPECT_TRUE(Same(board.ReadEntries("DATA/T.dir"), Survivors(before, removed)));

        TestBoard rewritten;
        std::vector<FileRecord> now = Midway(before, removed, w);
        RaiseDownloads(now[3], 5);
        rewritten.WriteEntries("DATA/T.dir", now);
        EXPECT_EQ(Finish(rewritten, before, removed), static_cast<int>(RemovalFound::TwoReadings));
        EXPECT_TRUE(Same(rewritten.ReadEntries("DATA/T.dir"), now));
    }
}

// A write of place 2 cut short at every byte, its first bytes those of the
// record behind (another entry, another upload time) over the rest of the
// removed one: the place holds a mix of two entries, which the finishing
// writes again.
TEST(RemovalPoint, AWriteCutShortMixingTwoEntriesIsWrittenAgain) {
    std::vector<FileRecord> before = Entries(6);
    before[3].UploadStamp.Set(Stamp(2001, 2, 3, 4, 5, 6));
    const std::vector<std::int64_t> removed = {2};
    for (std::size_t landed = 1; landed < sizeof(FileRecord); ++landed) {
        SCOPED_TRACE(testing::Message() << landed << " bytes landed");
        std::vector<FileRecord> now = before;
        std::memcpy(&now[2], &before[3], landed);
        TestBoard board;
        board.WriteEntries("DATA/T.dir", now);
        EXPECT_EQ(Finish(board, before, removed), static_cast<int>(RemovalFound::Found));
        EXPECT_TRUE(Same(board.ReadEntries("DATA/T.dir"), Survivors(before, removed)));
    }
}

// A source cut where the pass never cuts it is not what the pass leaves:
// below its first removed record (even where the removal of the last
// records would be done by a cut), or among its planned records before
// every survivor is in place.
TEST(RemovalPoint, ASourceCutWhereThePassDoesNotCutIsUnexplained) {
    const std::vector<FileRecord> before = Entries(6);
    const struct {
        const char *Name;
        std::vector<std::int64_t> Removed;
        std::vector<FileRecord> Now;
    } cases[] = {
        {"below the first removed record", {4, 5}, {before[0], before[1]}},
        {"among the planned records", {2}, {before[0], before[1], before[3], before[4]}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        board.WriteEntries("DATA/T.dir", c.Now);
        EXPECT_EQ(Finish(board, before, c.Removed), static_cast<int>(RemovalFound::Unexplained));
        EXPECT_TRUE(Same(board.ReadEntries("DATA/T.dir"), c.Now));
    }
}

} // namespace
