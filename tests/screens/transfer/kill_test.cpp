// Every operation of the board killed at every step, and its finishing killed
// at every step too: the flow is run once to count its file operations, then
// once for each of them with the process ended there (_exit, as SIGKILL or a
// power cut would end it: no clean-up). The program is started again, shows
// the interrupted operation, finishes it on a key and goes on to the menu.
// Then the whole board — every file below it, bytes and all — must be exactly
// as it was before the operation or exactly as the operation leaves it
// (for a move of several areas: as after the first j of them): each entry
// once in one data file, naming a whole file; no partial or temporary file;
// no file lost; no plan left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/fault_seam.h"
#include "kill_board.h"
#include "support/seam_skip.h"
#include "transfer_board.h"

namespace {

#ifdef VFEDIT_FAULT_SEAM
// The board is in one of the end states, every byte of it.
void ExpectEndState(const TestBoard &board, const std::vector<BoardState> &ends) {
    const BoardState now = StateOf(board);
    for (const BoardState &end : ends)
        if (now == end) return;
    ADD_FAILURE() << "the board is in none of the states the operation explains; from the last:\n"
                  << Difference(now, ends.back()) << "from the first:\n"
                  << Difference(now, ends.front());
}

// The program went on to the menu and ended from there, after the screen of
// the interrupted operation when a plan stood.
void ExpectFinished(const ScenarioResult &r, bool planStood) {
    EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
    EXPECT_EQ(FindScreen(r, "An Operation Was Interrupted") != nullptr, planStood);
    EXPECT_NE(FindScreen(r, "Choose Conference"), nullptr);
}

// Killed at every step, then started again and finished.
void KillAtEveryStep(const Flow &flow) {
    int operations = 0;
    const std::vector<BoardState> ends = EndStates(flow, operations);
    ASSERT_GT(operations, 0);
    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE(testing::Message() << flow.Name << " (" << flow.Tags
                                        << "): killed at operation " << n << " of " << operations);
        TestBoard board;
        WriteKillBoard(board, flow);
        ASSERT_EQ(RunOperation(board, flow, n).ExitCode, KilledExitCode);
        const bool planStood = board.Exists(".vfedit-plan");
        ExpectFinished(Restart(board, 0), planStood);
        ExpectEndState(board, ends);
    }
}

// The operation killed at its nth step, then its finishing killed at each of
// its own steps in turn, then the program started once more. False when no
// plan stood after the first kill.
bool KillTheFinishingOf(const Flow &flow, int n, const std::vector<BoardState> &finished) {
    for (int k = 1;; ++k) {
        SCOPED_TRACE(testing::Message() << flow.Name << ": killed at operation " << n
                                        << ", its finishing at operation " << k);
        TestBoard board;
        WriteKillBoard(board, flow);
        EXPECT_EQ(RunOperation(board, flow, n).ExitCode, KilledExitCode);
        if (!board.Exists(".vfedit-plan")) return false;
        const ScenarioResult finishing = Restart(board, k);
        if (finishing.ExitCode != KilledExitCode) {
            ExpectFinished(finishing, true);
            ExpectEndState(board, finished);
            return true;
        }
        ExpectFinished(Restart(board, 0), board.Exists(".vfedit-plan"));
        ExpectEndState(board, finished);
    }
}

// The finishing killed at every step: of a plan that was killed as soon as it
// stood (so the finishing takes every step of the operation), of one killed
// half-way through what is left, and of one killed among its last steps (the
// entries leaving the source, the flushes).
void KillTheFinishingAtEveryStep(const Flow &flow) {
    int operations = 0;
    const std::vector<BoardState> ends = EndStates(flow, operations);
    const std::vector<BoardState> finished(ends.begin() + 1, ends.end());
    int first = 1;
    while (first <= operations && !KillTheFinishingOf(flow, first, finished))
        ++first;
    ASSERT_LE(first, operations) << "no plan ever stood";
    KillTheFinishingOf(flow, first + (operations - first) / 2, finished);
    KillTheFinishingOf(flow, operations - 6, finished);
}

const Flow AcrossDrives{"a move across drives", Operation::Move, "C:\\FILES\\", "FILES/", "TT.TT"};
const Flow WithinADrive{"a move within a drive", Operation::Move, "D:\\SRC\\", "DRIVE_D/SRC/",
                        "TT.TT"};
const Flow Deletion{"a deletion", Operation::Delete, "C:\\FILES\\", "FILES/", "T.TTT"};
const Flow DeletionWithFiles{"a deletion with its DOS files", Operation::DeleteWithFiles,
                             "C:\\FILES\\", "FILES/", "TT.TT"};
// Areas 1 and 3 tagged, 2 not; area 1 of conference 1 holds F4's entry, whose
// file is missing, area 3 T1's.
const Flow OfflineAreas{"a move of offline entries", Operation::MoveOffline, "C:\\FILES\\",
                        "FILES/", "T.T"};
#endif

TEST(Kills, AMoveAcrossDrivesKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillAtEveryStep(AcrossDrives);
#endif
}

TEST(Kills, AMoveWithinADriveKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillAtEveryStep(WithinADrive);
#endif
}

TEST(Kills, ADeletionKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillAtEveryStep(Deletion);
#endif
}

TEST(Kills, ADeletionWithItsDosFilesKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillAtEveryStep(DeletionWithFiles);
#endif
}

TEST(Kills, AMoveOfOfflineEntriesKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillAtEveryStep(OfflineAreas);
#endif
}

#ifdef VFEDIT_FAULT_SEAM
// Three, four and five entries alike (one name, path and upload time) and
// another before, among or behind them, each of the alike rows tagged in
// turn: the invariant holds entry by entry.
void KillEachOfEntriesAlikeAtEveryStep(const Flow &flow) {
    for (const std::string entries : {"AAOA", "OAAAA", "AAOAAA"})
        for (std::size_t row = 0; row < entries.size(); ++row) {
            if (entries[row] != 'A') continue;
            Flow alike = flow;
            alike.Entries = entries;
            alike.Tags = std::string(entries.size(), '.');
            alike.Tags[row] = 'T';
            SCOPED_TRACE(entries + ", row " + std::to_string(row + 1) + " tagged");
            KillAtEveryStep(alike);
        }
}
#endif

TEST(Kills, EntriesAlikeInAMoveAcrossDrivesKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillEachOfEntriesAlikeAtEveryStep(AcrossDrives);
#endif
}

TEST(Kills, EntriesAlikeInAMoveWithinADriveKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillEachOfEntriesAlikeAtEveryStep(WithinADrive);
#endif
}

TEST(Kills, EntriesAlikeInADeletionKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillEachOfEntriesAlikeAtEveryStep(Deletion);
#endif
}

TEST(Kills, EntriesAlikeInADeletionWithItsDosFilesKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillEachOfEntriesAlikeAtEveryStep(DeletionWithFiles);
#endif
}

TEST(Kills, TheFinishingOfAMoveAcrossDrivesKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillTheFinishingAtEveryStep(AcrossDrives);
#endif
}

TEST(Kills, TheFinishingOfAMoveWithinADriveKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillTheFinishingAtEveryStep(WithinADrive);
#endif
}

TEST(Kills, TheFinishingOfADeletionWithItsDosFilesKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillTheFinishingAtEveryStep(DeletionWithFiles);
#endif
}

TEST(Kills, TheFinishingOfAMoveOfOfflineEntriesKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillTheFinishingAtEveryStep(OfflineAreas);
#endif
}

// A deletion of the first row killed before its removal's write, which
// carries the four records behind it down by one; then only the first bytes
// of that write reach the disk, as a power cut may leave them: the first
// record cut short (F2's name over the rest of F1), one whole, one whole and
// the next cut short, three whole and the fourth cut short. The next start
// writes a record cut short again, and the board ends as the deletion
// leaves it.
TEST(Kills, ARemovalWriteCutShortIsWrittenAgainAtTheNextStart) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const Flow flow{"a deletion of the first row", Operation::Delete, "C:\\FILES\\", "FILES/",
                    "T...."};
    int operations = 0;
    const std::vector<BoardState> ends = EndStates(flow, operations);
    TestBoard written;
    WriteKillBoard(written, flow);
    const int beforeItsCut = KillInTheRemoval(flow, InTheRemoval::BeforeItsCut, ends);
    ASSERT_EQ(RunOperation(written, flow, beforeItsCut).ExitCode, KilledExitCode);
    const std::string whole = written.ReadBytes("DATA/SRC.dir");
    const int n = KillInTheRemoval(flow, InTheRemoval::BeforeItsWrite, ends);
    const std::size_t record = sizeof(FileRecord);
    for (std::size_t landed : {std::size_t{100}, record, record + 150, 3 * record + 200}) {
        SCOPED_TRACE(testing::Message() << landed << " bytes of the write landed");
        TestBoard board;
        WriteKillBoard(board, flow);
        ASSERT_EQ(RunOperation(board, flow, n).ExitCode, KilledExitCode);
        const std::string before = board.ReadBytes("DATA/SRC.dir");
        WriteHostFile(board.Path("DATA/SRC.dir"), whole.substr(0, landed) + before.substr(landed));
        ExpectFinished(Restart(board, 0), true);
        ExpectEndState(board, {ends.back()});
    }
#endif
}

#ifdef VFEDIT_FAULT_SEAM
// D:\SRC\ to D:\FILES\, a link to a tmpfs: copied as across drives.
Flow IntoAnotherFilesystem() {
    Flow flow{"a move within a drive into another filesystem", Operation::Move, "D:\\SRC\\",
              "DRIVE_D/SRC/", "TT.TT"};
    flow.DestElsewhere = true;
    return flow;
}

bool OtherFilesystemHere() {
    TestBoard probe;
    return probe.LinkToOtherFilesystem("ELSEWHERE");
}
#endif

TEST(Kills, AMoveIntoAnotherFilesystemKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    if (!OtherFilesystemHere()) GTEST_SKIP() << "no tmpfs under /dev/shm here";
    KillAtEveryStep(IntoAnotherFilesystem());
#endif
}

TEST(Kills, TheFinishingOfAMoveIntoAnotherFilesystemKilledAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    if (!OtherFilesystemHere()) GTEST_SKIP() << "no tmpfs under /dev/shm here";
    KillTheFinishingAtEveryStep(IntoAnotherFilesystem());
#endif
}

} // namespace
