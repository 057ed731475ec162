// Moving the entries of missing files out of the tagged areas: from the area
// list's Ins on boards written for each case, and one area's move run directly
// where the screen it leaves is what counts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "board/area_dir.h"
#include "board/data_file.h"
#include "dos/locks.h"
#include "host/fault_seam.h"
#include "mkboard/board.h"
#include "screens/transfer/move_offline.h"
#include "shell/startup.h"
#include "support/running_board.h"
#include "support/seam_skip.h"
#include "transfer_board.h"
#include "tui/console.h"
#include "tui/keys.h"
#include "tui/screen_helpers.h"
#include "tui/terminal.h"
#include "tui/terminal_script.h"

namespace {

const char *const LostPath = "D:\\LOST\\";

// Conference 1: areas One .. Four (C:\ONE\ .., data files DATA\ONE.dir ..);
// conference 2: area 1 "Lost" (D:\LOST\, DATA\LOST.dir) with one entry of its own.
struct OfflineBoard {
    TestBoard Board;
    std::vector<FileRecord> One, Two, Three, Four, Lost;

    OfflineBoard() {
        Board.WriteAreas(1, {MakeArea("One", "C:\\ONE\\", "C:\\DATA\\ONE"),
                             MakeArea("Two", "C:\\TWO\\", "C:\\DATA\\TWO"),
                             MakeArea("Three", "C:\\THREE\\", "C:\\DATA\\THREE"),
                             MakeArea("Four", "C:\\FOUR\\", "C:\\DATA\\FOUR")});
        Board.WriteAreas(2, {MakeArea("Lost", LostPath, "C:\\DATA\\LOST")});
        One = {FullEntry("A1.ZIP", "C:\\ONE\\"), FullEntry("A2.ZIP", "C:\\ONE\\"),
               FullEntry("A3.ZIP", "C:\\ONE\\"), FullEntry("A4.ZIP", "C:\\ONE\\")};
        Two = {FullEntry("B1.ZIP", "C:\\TWO\\"), FullEntry("B2.ZIP", "C:\\TWO\\")};
        Three = {FullEntry("C1.ZIP", "C:\\THREE\\"), FullEntry("C2.ZIP", "C:\\THREE\\")};
        Four = {FullEntry("D1.ZIP", "C:\\FOUR\\")};
        Lost = {FullEntry("OWN.ZIP", LostPath)};
        Board.WriteEntries("DATA/ONE.dir", One);
        Board.WriteEntries("DATA/TWO.dir", Two);
        Board.WriteEntries("DATA/THREE.dir", Three);
        Board.WriteEntries("DATA/FOUR.dir", Four);
        Board.WriteEntries("DATA/LOST.dir", Lost);
        // A2 and A4 are missing, A3 is read-only; B1 and D1 are missing.
        for (const char *file :
             {"ONE/A1.ZIP", "ONE/A3.ZIP", "TWO/B2.ZIP", "THREE/C1.ZIP", "THREE/C2.ZIP"})
            Board.WriteFile(file, 10);
        if (::chmod(Board.Path("ONE/A3.ZIP").c_str(), 0444) != 0) ADD_FAILURE() << "chmod";
    }
};

ScenarioResult RunProgram(const TestBoard &board, const std::vector<std::uint16_t> &keys) {
    return RunScenario(board.Dir.Path, keys, [] { StartProgram(); });
}

TEST(MoveOffline, EntriesOfMissingFilesMoveAreaByAreaInFileOrder) {
    OfflineBoard b;
    // Areas 3, 1 and 2 tagged, in that order; area 4 not.
    RunProgram(b.Board, Keys({"1", KeyDown, KeyDown, KeyTab, KeyHome, KeyTab, KeyTab, KeyIns, "2",
                              "1", KeyEsc, KeyEsc}));
    EXPECT_TRUE(
        SameRecords(b.Board.ReadEntries("DATA/LOST.dir"),
                    {b.Lost[0], WithFilePath(b.One[1], LostPath), WithFilePath(b.One[2], LostPath),
                     WithFilePath(b.One[3], LostPath), WithFilePath(b.Two[0], LostPath)}));
    EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/ONE.dir"), {b.One[0]}));
    EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/TWO.dir"), {b.Two[1]}));
    EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/THREE.dir"), b.Three));
    EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/FOUR.dir"), b.Four));
    EXPECT_EQ(b.Board.ReadBytes("ONE/A3.ZIP"), std::string(10, 'x'));
}

TEST(MoveOffline, OneAreaShowsTheCountOfEntriesMoved) {
    struct Case {
        std::uint16_t Area;
        const char *Count;
    } cases[] = {{1, "3"}, {3, " "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.Area);
        OfflineBoard b;
        std::uint16_t area = c.Area;
        ScenarioResult r = RunScenario(b.Board.Dir.Path, Keys({" "}), [area] {
            if (!OpenAreaDir(AreaDirFile, AreaDirNames[0])) std::exit(121);
            AreaCount = LoadAreaDir(AreaDirFile, Areas);
            LoadDestAreas(2);
            if (!OpenDataFile(DestDataFile, "C:\\DATA\\LOST.dir")) std::exit(122);
            SeekDosFile(DestDataFile, DosFileSize(DestDataFile));
            MoveAreaOfflineRecords(2, 1, area);
            WaitForKey();
            EndProgram(FileCount);
        });
        const ScreenSnapshot &s = FirstScreen(r, "Function: Cleaning Up Directory");
        EXPECT_TRUE(HasTextAt(s, 12, 10, "Function: Cleaning Up Directory "));
        EXPECT_TRUE(HasTextAt(s, 12, 11, "Moving File Records: "));
        EXPECT_TRUE(HasTextAt(s, 46, 11, std::string(c.Count) + " "));
        EXPECT_EQ(r.ExitCode, c.Area == 1 ? 1 : 2); // the records the area keeps
    }
}

// The destination area tagged among the sources is refused, whether it comes
// after the others or before them; every other tagged area moves into it.
TEST(MoveOffline, TheTaggedDestinationIsRefusedWhileTheOthersMoveIntoIt) {
    for (int dest : {2, 1}) {
        SCOPED_TRACE(dest);
        OfflineBoard b;
        ScenarioResult r =
            RunProgram(b.Board, Keys({"1", KeyTab, KeyTab, KeyIns, "1",
                                      CharKeyWord(static_cast<std::uint8_t>('0' + dest)), " ",
                                      KeyEsc, KeyEsc}));
        const ScreenSnapshot *refused = FindScreen(r, "Message: Can not move");
        ASSERT_NE(refused, nullptr);
        EXPECT_TRUE(
            HasTextAt(*refused, 10, 10, "Message: Can not move files to same Conference & Area."));
        EXPECT_TRUE(HasTextAt(*refused, 10, 11, "         Please Choose another Area."));
        // The other area was done, so the choice ends: the area list comes back.
        EXPECT_TRUE(ScreenHas(NextKeyWait(r, *refused), "Area Description"));
        if (dest == 2) {
            EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/TWO.dir"),
                                    {b.Two[0], b.Two[1], WithFilePath(b.One[1], "C:\\TWO\\"),
                                     WithFilePath(b.One[2], "C:\\TWO\\"),
                                     WithFilePath(b.One[3], "C:\\TWO\\")}));
            EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/ONE.dir"), {b.One[0]}));
        } else {
            std::vector<FileRecord> one = b.One;
            one.push_back(WithFilePath(b.Two[0], "C:\\ONE\\"));
            EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/ONE.dir"), one));
            EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/TWO.dir"), {b.Two[1]}));
        }
    }
}

// Areas One, Lower and Relative share one data file under three spellings
// (the current drive is C:), as does the destination Rooted of conference 2;
// Four has a data file of its own. With all four tagged, each sharer is
// refused like the destination area itself, and Four still moves, its entries
// appended at the shared file's end.
TEST(MoveOffline, AnAreaWhoseDataFileIsTheDestinationsIsRefusedLikeIt) {
    struct Case {
        int Conference, Area;
        const char *DestPath;
    } cases[] = {{2, 1, "D:\\ROOT\\"}, {1, 2, "C:\\LOWER\\"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "conference " << c.Conference << ", area " << c.Area);
        TestBoard board;
        board.WriteAreas(1, {MakeArea("One", "C:\\ONE\\", "C:\\DATA\\A1"),
                             MakeArea("Lower", "C:\\LOWER\\", "c:\\data\\a1"),
                             MakeArea("Relative", "C:\\REL\\", "DATA\\A1"),
                             MakeArea("Four", "C:\\FOUR\\", "C:\\DATA\\B1")});
        board.WriteAreas(2, {MakeArea("Rooted", "D:\\ROOT\\", "\\DATA\\A1")});
        // Only O2 and F1, F3 of the entries' files are there.
        const std::vector<FileRecord> shared = {FullEntry("O1.ZIP", "C:\\ONE\\"),
                                                FullEntry("O2.ZIP", "C:\\ONE\\"),
                                                FullEntry("O3.ZIP", "C:\\ONE\\")};
        const std::vector<FileRecord> four = {
            FullEntry("F1.ZIP", "C:\\FOUR\\"), FullEntry("F2.ZIP", "C:\\FOUR\\"),
            FullEntry("F3.ZIP", "C:\\FOUR\\"), FullEntry("F4.ZIP", "C:\\FOUR\\")};
        board.WriteEntries("DATA/A1.dir", shared);
        board.WriteEntries("DATA/B1.dir", four);
        for (const char *file : {"ONE/O2.ZIP", "FOUR/F1.ZIP", "FOUR/F3.ZIP"})
            board.WriteFile(file, 10);
        ScenarioResult r =
            RunProgram(board, Keys({"1", KeyTab, KeyTab, KeyTab, KeyTab, KeyIns,
                                    CharKeyWord(static_cast<std::uint8_t>('0' + c.Conference)),
                                    CharKeyWord(static_cast<std::uint8_t>('0' + c.Area)), " ", " ",
                                    " ", KeyEsc, KeyEsc}));
        const Shown refusal{10, 11, "         Please Choose another Area."};
        std::vector<const ScreenSnapshot *> refusals;
        for (const ScreenSnapshot *s = FindScreen(r, refusal); s;
             s = FindScreenAfter(r, *s, refusal))
            refusals.push_back(s);
        ASSERT_EQ(refusals.size(), 3u);
        EXPECT_TRUE(ScreenHas(NextKeyWait(r, *refusals.back()), "Area Description"));
        EXPECT_EQ(board.ReadBytes("DATA/A1.dir").size(), 5 * sizeof(FileRecord));
        EXPECT_TRUE(SameRecords(board.ReadEntries("DATA/A1.dir"),
                                {shared[0], shared[1], shared[2], WithFilePath(four[1], c.DestPath),
                                 WithFilePath(four[3], c.DestPath)}));
        EXPECT_EQ(board.ReadBytes("DATA/B1.dir").size(), 2 * sizeof(FileRecord));
        EXPECT_TRUE(SameRecords(board.ReadEntries("DATA/B1.dir"), {four[0], four[2]}));
        EXPECT_EQ(FilesIn(board, "DATA"), (std::vector<std::string>{"A1.dir", "B1.dir"}));
    }
}

TEST(MoveOffline, WithEveryTaggedAreaRefusedTheAreaPickComesBack) {
    OfflineBoard b;
    ScenarioResult r = RunProgram(
        b.Board, Keys({"1", KeyDown, KeyTab, KeyIns, "1", "2", " ", KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot *refused = FindScreen(r, "Message: Can not move");
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(HasTextAt(NextKeyWait(r, *refused), 30, 7, "Pick Destination Area"));
    EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/TWO.dir"), b.Two));
    EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/ONE.dir"), b.One));
}

TEST(MoveOffline, AMissingDestinationDataFileStopsBeforeAnythingMoves) {
    OfflineBoard b;
    ASSERT_EQ(std::remove(b.Board.Path("DATA/LOST.dir").c_str()), 0);
    ScenarioResult r = RunProgram(b.Board, Keys({"1", KeyTab, KeyIns, "2", "1"}));
    EXPECT_EQ(r.ExitCode, 1);
    const ScreenSnapshot &s = r.Last();
    EXPECT_EQ(s.Kind, SnapshotProgramEnd);
    // The lines go at the cursor, behind the wiped heading, and wrap.
    EXPECT_TRUE(HasTextAt(s, 56, 7, "Conference has no Data Fi"));
    EXPECT_TRUE(HasTextAt(s, 1, 8, "le Associated with it. "));
    EXPECT_TRUE(HasTextAt(s, 1, 9, "C:\\DATA\\LOST "));
    EXPECT_EQ(s.CursorY, 10);
    EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/ONE.dir"), b.One));
    EXPECT_FALSE(b.Board.Exists("DATA/LOST.dir"));
}

// 50 characters of FilePath go whole into the entries; 51 are refused first.
TEST(MoveOffline, ADestinationPathLongerThanAnEntryHoldsIsRefused) {
    for (std::size_t length : {50u, 51u}) {
        SCOPED_TRACE(length);
        OfflineBoard b;
        const std::string path = "D:\\" + std::string(length - 4, 'L') + "\\";
        b.Board.WriteAreas(2, {MakeArea("Lost", path, "C:\\DATA\\LOST")});
        ScenarioResult r =
            RunProgram(b.Board, Keys({"1", KeyTab, KeyIns, "2", "1", " ", KeyEsc, KeyEsc, KeyEsc}));
        const ScreenSnapshot *refused = FindScreen(r, "Message: Destination File Path");
        if (length == 50) {
            EXPECT_EQ(refused, nullptr);
            EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/LOST.dir"),
                                    {b.Lost[0], WithFilePath(b.One[1], path),
                                     WithFilePath(b.One[2], path), WithFilePath(b.One[3], path)}));
            EXPECT_EQ(b.Board.ReadEntries("DATA/LOST.dir").at(1).FilePath.Text(), path);
            EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/ONE.dir"), {b.One[0]}));
            continue;
        }
        ASSERT_NE(refused, nullptr);
        EXPECT_TRUE(HasTextAt(NextKeyWait(r, *refused), 30, 7, "Pick Destination Area"));
        EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/ONE.dir"), b.One));
        EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/LOST.dir"), b.Lost));
    }
}

// Another program holds a lock over the tagged area's data file, or the
// destination's, when the move comes: the note says so, nothing moves and
// the editor holds no lock on either while the note waits; the area pick
// comes back, and once the lock is gone the same area moves.
TEST(MoveOffline, ALockHeldByAnotherProgramStopsTheMoveUntilItGoes) {
    const char *const one = "C:\\DATA\\ONE.DIR", *const lost = "C:\\DATA\\LOST.DIR";
    for (const char *locked : {one, lost}) {
        SCOPED_TRACE(locked);
        OfflineBoard b;
        const std::string held = b.Board.Path("held.dir");
        ScenarioResult r = RunScenario(
            b.Board.Dir.Path, Keys({"1", KeyTab, KeyIns, "2", "1", " ", "1", KeyEsc, KeyEsc}),
            [locked, one, lost, held] {
                LockWaitMilliseconds = 50;
                SetScriptKeyWaitHook([locked, one, lost, held](int k) {
                    if (k == 4) HoldLockAsBoard(locked);
                    if (k != 5) return;
                    if (!HoldsNoLock(locked == one ? lost : one)) std::exit(125);
                    std::filesystem::copy_file("DATA/ONE.dir", "seen-one.dir");
                    std::filesystem::copy_file("DATA/LOST.dir", "seen-lost.dir");
                    ReleaseHeldLock(held);
                });
                StartProgram();
            });
        EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
        // The area pick's "1", the note's key.
        const ScreenSnapshot &note =
            NextKeyWait(r, FirstScreen(r, {30, 7, "Pick Destination Area"}));
        EXPECT_TRUE(ShowsNote(note, DataFileInUseNote));
        EXPECT_TRUE(HasTextAt(NextKeyWait(r, note), 30, 7, "Pick Destination Area"));
        EXPECT_TRUE(SameRecords(b.Board.ReadEntries("seen-one.dir"), b.One));
        EXPECT_TRUE(SameRecords(b.Board.ReadEntries("seen-lost.dir"), b.Lost));
        EXPECT_EQ(b.Board.ReadBytes("held.dir"),
                  b.Board.ReadBytes(locked == one ? "seen-one.dir" : "seen-lost.dir"));
        EXPECT_EQ(b.Board.ReadBytes("DATA/LOST.dir").size(), 4 * sizeof(FileRecord));
        EXPECT_TRUE(
            SameRecords(b.Board.ReadEntries("DATA/LOST.dir"),
                        {b.Lost[0], WithFilePath(b.One[1], LostPath),
                         WithFilePath(b.One[2], LostPath), WithFilePath(b.One[3], LostPath)}));
        EXPECT_EQ(b.Board.ReadBytes("DATA/ONE.dir").size(), sizeof(FileRecord));
        EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/ONE.dir"), {b.One[0]}));
    }
}

// The append of One's second offline entry (A3) — the third write, after the
// area's plan and A2 — puts part of the record on the disk, then fails: the
// destination keeps whole records only, and the entry appended before it (A2)
// leaves its area, so each entry is in one data file.
TEST(MoveOffline, AnAppendThatFailsPartWayLeavesWholeRecordsOnly) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    OfflineBoard b;
    ScenarioResult r = RunScenario(b.Board.Dir.Path, Keys({"1", KeyTab, KeyIns, "2", "1"}), [] {
        ArmFaultOn(HostOperation::Write, 3, ENOSPC, 100);
        StartProgram();
    });
    EXPECT_EQ(r.ExitCode, 101);
    EXPECT_TRUE(ScreenHas(r.Last(), "Runtime error 101")) << ScreenPicture(r.Last());
    EXPECT_EQ(b.Board.ReadBytes("DATA/LOST.dir").size(), 2 * sizeof(FileRecord));
    EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/LOST.dir"),
                            {b.Lost[0], WithFilePath(b.One[1], LostPath)}));
    EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/ONE.dir"), {b.One[0], b.One[2], b.One[3]}));
#endif
}

// Once the area's offline entries are known (before its plan is written),
// A2's missing file comes and A1's present one goes: the entries moved and
// removed are the ones planned, by their places, and no other.
TEST(MoveOffline, AFileThatComesOrGoesOnceTheEntriesAreKnownChangesNoneMoved) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    OfflineBoard b;
    ScenarioResult r = RunScenario(b.Board.Dir.Path, {}, [] {
        if (!OpenAreaDir(AreaDirFile, AreaDirNames[0])) std::exit(121);
        AreaCount = LoadAreaDir(AreaDirFile, Areas);
        LoadDestAreas(2);
        if (!OpenDataFile(DestDataFile, "C:\\DATA\\LOST.dir")) std::exit(122);
        RunBeforeOperationOf(HostOperation::Write, 1, [] {
            if (!WriteHostFile("ONE/A2.ZIP", "back") || std::remove("ONE/A1.ZIP") != 0)
                std::exit(123);
        });
        EndProgram(MoveAreaOfflineRecords(2, 1, 1) ? 0 : 9);
    });
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/LOST.dir"),
                            {b.Lost[0], WithFilePath(b.One[1], LostPath),
                             WithFilePath(b.One[2], LostPath), WithFilePath(b.One[3], LostPath)}));
    EXPECT_TRUE(SameRecords(b.Board.ReadEntries("DATA/ONE.dir"), {b.One[0]}));
#endif
}

} // namespace
