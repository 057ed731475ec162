// The screen of an interrupted operation at start-up: what it says of a plan
// that can be finished, which is then finished on a key; what it says of one
// that cannot, which is kept with every file as it was; and the moves and
// deletions refused while such a plan stands.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "dos/fault_seam.h"
#include "dos/locks.h"
#include "kill_board.h"
#include "kit/digest.h"
#include "kit/keys.h"
#include "kit/terminal_script.h"
#include "shell/startup.h"
#include "support/running_board.h"
#include "transfer_board.h"
#include "ui/screen_helpers.h"

#ifdef VFEDIT_FAULT_SEAM

namespace {

const Flow Move{"a move across drives", Operation::Move, "C:\\FILES\\", "FILES/", "TT.TT"};

// F1 moved with its entry and its source erased, F2 not begun.
bool FirstFileMoved(const TestBoard &board) {
    return board.Exists(".vfedit-plan") && !board.Exists("FILES/F1.ZIP") &&
           board.ReadEntries("DATA/DST.dir").size() == 2 && !board.Exists("DRIVE_D/FILES/F2.ZIP") &&
           !board.Exists("DRIVE_D/FILES/.vfedit-part-F2.ZIP");
}

// The board with the move killed once its first file is moved.
void LeaveMoveAfterItsFirstFile(const TestBoard &board) {
    static const int n = FirstKillLeaving(Move, FirstFileMoved);
    WriteKillBoard(board, Move);
    ASSERT_EQ(RunOperation(board, Move, n).ExitCode, KilledExitCode);
}

// done: the count line as the screen has it (blank when the data files could
// not be looked at).
::testing::AssertionResult ShowsTheMove(const ScreenSnapshot &s,
                                        const char *done = "    Done: 1 of 4 Files") {
    for (auto [column, row, text] : {std::tuple{27, 4, "Vantorix v1.40 File Base Editor"},
                                     {27, 7, "An Operation Was Interrupted"},
                                     {12, 10, "Function: Moving Tagged Files"},
                                     {12, 11, "    From: Conference 1, Area 1 [Source]"},
                                     {12, 12, "      To: Conference 2, Area 1 [Dest]"},
                                     {12, 13, done}}) {
        const ::testing::AssertionResult shown = HasTextAt(s, column, row, text);
        if (!shown) return shown;
    }
    // The working colours, yellow on blue.
    if (AttrAt(s, 12, 10) != 0x1E || AttrAt(s, 1, 1) != 0x1E)
        return ::testing::AssertionFailure() << "not yellow on blue";
    return ::testing::AssertionSuccess();
}

TEST(Interrupted, AMoveIsShownAndFinishedOnAKeyBeforeTheMenu) {
    TestBoard done;
    WriteKillBoard(done, Move);
    ASSERT_EQ(RunOperation(done, Move, 0).ExitCode, 0);
    TestBoard board;
    LeaveMoveAfterItsFirstFile(board);
    const ScenarioResult r = Restart(board, 0);
    EXPECT_EQ(r.ExitCode, 1);
    ASSERT_GE(r.Screens.size(), 2u);
    EXPECT_TRUE(ShowsTheMove(r.Screens[0]));
    EXPECT_TRUE(HasTextAt(r.Screens[0], 12, 16, "Press a Key to Finish It."));
    EXPECT_TRUE(HasTextAt(r.Screens[1], 33, 7, "Choose Conference"));
    const BoardState now = StateOf(board), expected = StateOf(done);
    EXPECT_EQ(now, expected) << Difference(now, expected);
}

// What the operator did meanwhile, what the screen names for it, and how many
// files it sees done (a file it cannot reach is not counted; nothing is when
// a data file is not the one planned).
struct Meanwhile {
    const char *Name;
    void (*Change)(const TestBoard &);
    const char *LookAt;
    const char *Done;
    // Where the plan could not be read: what the function line says instead.
    const char *Function = nullptr;
};

void ReplaceDestDataFile(const TestBoard &board) {
    // Written beside it and renamed over it, so the new file cannot reuse the
    // old one's inode as a remove-then-create may.
    const std::string bytes = board.ReadBytes("DATA/DST.dir");
    WriteHostFile(board.Path("DATA/DST.dir.new"), bytes);
    std::filesystem::rename(board.Path("DATA/DST.dir.new"), board.Path("DATA/DST.dir"));
}

void UnmapDriveD(const TestBoard &board) { std::filesystem::remove(board.Path("dosdevices/d:")); }

// Entries appended meanwhile are another program's and stay; a destination
// shorter than at the start is what the plan cannot explain.
void EmptyTheDest(const TestBoard &board) { board.WriteEntries("DATA/DST.dir", {}); }

void PutAnotherFileInF2sPlace(const TestBoard &board) {
    WriteHostFile(board.Path("DRIVE_D/FILES/F2.ZIP"), "another file");
}

void DamageThePlan(const TestBoard &board) {
    std::string bytes = board.ReadBytes(".vfedit-plan");
    bytes[bytes.size() / 2] ^= 1;
    WriteHostFile(board.Path(".vfedit-plan"), bytes);
}

// The plan relabelled as the older version (its digests told no entries),
// whole by its own digest: it is not read, and is kept as a damaged one is.
void MakeThePlanOlder(const TestBoard &board) {
    std::string bytes = board.ReadBytes(".vfedit-plan");
    ASSERT_EQ(bytes.substr(0, 8), "VFEPLAN2");
    bytes[7] = '1';
    bytes.resize(bytes.size() - 8);
    const std::uint64_t digest = DigestOfBytes(bytes.data(), bytes.size());
    for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>((digest >> (8 * i)) & 0xFF);
    WriteHostFile(board.Path(".vfedit-plan"), bytes);
}

const Meanwhile Changes[] = {
    {"a data file replaced", ReplaceDestDataFile, "Data File Replaced: C:\\DATA\\DST.dir",
     "                      "},
    {"a drive no longer mapped", UnmapDriveD, "Drive Not Mapped: D:", "    Done: 0 of 4 Files"},
    {"a data file cut short", EmptyTheDest, "Data File Changed: C:\\DATA\\DST.dir",
     "    Done: 0 of 4 Files"},
    {"a file not as planned", PutAnotherFileInF2sPlace, "File Not As Planned: D:\\FILES\\F2.ZIP",
     "    Done: 1 of 4 Files"},
    {"a damaged plan", DamageThePlan, "Damaged Plan: .vfedit-plan", nullptr,
     "Function: Not Known, Its Plan Is Damaged"},
    {"a plan of the older version", MakeThePlanOlder, "Plan of Another Version: .vfedit-plan",
     nullptr, "Function: Not Known, Its Plan Is of Another Version"},
};

TEST(Interrupted, APlanThatCannotBeFinishedIsKeptAndTheScreenSaysWhatToLookAt) {
    for (const Meanwhile &c : Changes) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        LeaveMoveAfterItsFirstFile(board);
        c.Change(board);
        const BoardState before = StateOf(board);
        const ScenarioResult r = Restart(board, 0);
        EXPECT_EQ(r.ExitCode, 1);
        ASSERT_GE(r.Screens.size(), 2u);
        const ScreenSnapshot &s = r.Screens[0];
        if (c.Done)
            EXPECT_TRUE(ShowsTheMove(s, c.Done));
        else
            EXPECT_TRUE(HasTextAt(s, 12, 10, c.Function));
        EXPECT_TRUE(HasTextAt(s, 12, 16, "It Can Not Be Finished; Nothing Was Changed."));
        EXPECT_TRUE(HasTextAt(s, 12, 17, std::string("Please Look At: ") + c.LookAt));
        EXPECT_TRUE(
            HasTextAt(s, 12, 18, "Its Plan Stays in .vfedit-plan Until It Can Be Finished."));
        EXPECT_TRUE(HasTextAt(s, 12, 20, "Press a Key for the Conference Menu."));
        EXPECT_TRUE(HasTextAt(r.Screens[1], 33, 7, "Choose Conference"));
        const BoardState after = StateOf(board);
        EXPECT_EQ(after, before) << Difference(after, before);
    }
}

// Another program holds a lock over one of the plan's data files when the
// key comes: the note says so, the plan is kept with nothing changed, and
// the screen names the file; the next start, the lock gone, finishes it.
TEST(Interrupted, APlanWhoseDataFileIsLockedIsKeptUntilTheLockGoes) {
    TestBoard done;
    WriteKillBoard(done, Move);
    ASSERT_EQ(RunOperation(done, Move, 0).ExitCode, 0);
    for (const char *locked : {"C:\\DATA\\SRC.dir", "C:\\DATA\\DST.dir"}) {
        SCOPED_TRACE(locked);
        TestBoard board;
        LeaveMoveAfterItsFirstFile(board);
        const BoardState before = StateOf(board);
        const std::string held = board.Dir.Path + ".held";
        const ScenarioResult r =
            RunScenario(board.Dir.Path, Keys({" ", " ", " ", KeyEsc}), [locked, held] {
                LockWaitMilliseconds = 50;
                SetScriptKeyWaitHook([locked, held](int k) {
                    if (k == 0) HoldLockAsBoard(locked);
                    if (k == 2) ReleaseHeldLock(held);
                });
                StartProgram();
            });
        std::filesystem::remove(held);
        EXPECT_EQ(r.ExitCode, 1);
        ASSERT_GE(r.Screens.size(), 4u);
        EXPECT_TRUE(ShowsNote(r.Screens[1], DataFileInUseNote));
        const ScreenSnapshot &s = r.Screens[2];
        EXPECT_TRUE(HasTextAt(s, 12, 16, "It Can Not Be Finished; Nothing Was Changed."));
        EXPECT_TRUE(
            HasTextAt(s, 12, 17, std::string("Please Look At: Data File In Use: ") + locked));
        EXPECT_TRUE(HasTextAt(r.Screens[3], 33, 7, "Choose Conference"));
        const BoardState kept = StateOf(board);
        EXPECT_EQ(kept, before) << Difference(kept, before);

        EXPECT_EQ(Restart(board, 0).ExitCode, 1);
        const BoardState now = StateOf(board), expected = StateOf(done);
        EXPECT_EQ(now, expected) << Difference(now, expected);
    }
}

// A plan whose lock another editor holds is that editor's operation at work,
// not an interrupted one: start-up goes to the menu at once, a deletion
// there says another editor is at work, and nothing is changed. Once that
// editor is gone, its lock with it, the next start finishes the plan.
TEST(Interrupted, APlanWhoseLockAnotherEditorHoldsIsNotInterrupted) {
    TestBoard done;
    WriteKillBoard(done, Move);
    ASSERT_EQ(RunOperation(done, Move, 0).ExitCode, 0);
    TestBoard board;
    LeaveMoveAfterItsFirstFile(board);
    const BoardState before = StateOf(board);
    const ScenarioResult r = RunScenario(
        board.Dir.Path,
        Keys({"1", KeyEnter, KeyTab, KeyDel, "y", "y", " ", KeyEsc, KeyEsc, KeyEsc}), [] {
            LockWaitMilliseconds = 50;
            HoldPlanLockAsOtherEditor();
            StartProgram();
        });
    EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
    ASSERT_FALSE(r.Screens.empty());
    EXPECT_TRUE(HasTextAt(r.Screens[0], 33, 7, "Choose Conference")) << ScreenPicture(r.Screens[0]);
    EXPECT_EQ(FirstScreenWith(r, "An Operation Was Interrupted"), nullptr);
    const ScreenSnapshot *note = FirstScreenWith(r, std::string(AnotherOperationNote.First));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(ShowsNote(*note, AnotherOperationNote));
    const BoardState after = StateOf(board);
    EXPECT_EQ(after, before) << Difference(after, before);

    const ScenarioResult again = Restart(board, 0);
    EXPECT_EQ(again.ExitCode, 1);
    ASSERT_FALSE(again.Screens.empty());
    EXPECT_TRUE(ShowsTheMove(again.Screens[0]));
    const BoardState now = StateOf(board), expected = StateOf(done);
    EXPECT_EQ(now, expected) << Difference(now, expected);
}

// Another operation's plan is never written over: a deletion and both moves
// are refused at Del and Ins, before any question or pick, while it stands,
// and nothing goes or moves. The refusal points where the start-up screen
// does, at the plan and its "Please Look At".
TEST(Interrupted, WhileAPlanStandsNoDeletionOrMoveStarts) {
    const struct {
        const char *Name;
        std::vector<std::uint16_t> Keys;
    } cases[] = {
        {"deletion", Keys({KeyDel, "1", KeyEnter, KeyTab, KeyDel, " ", KeyEsc, KeyEsc, KeyEsc})},
        {"move", Keys({KeyDel, "1", KeyEnter, KeyTab, KeyIns, " ", KeyEsc, KeyEsc, KeyEsc})},
        {"offline move", Keys({KeyDel, "1", KeyTab, KeyIns, " ", KeyEsc, KeyEsc})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        LeaveMoveAfterItsFirstFile(board);
        DamageThePlan(board);
        const BoardState before = StateOf(board);
        const ScenarioResult r =
            RunScenario(board.Dir.Path, c.Keys, [] { StartProgram(); });
        EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
        const ScreenSnapshot *refused = FirstScreenWith(r, "Interrupted Operation Is Not Finished");
        ASSERT_NE(refused, nullptr);
        EXPECT_TRUE(HasTextAt(*refused, 10, 10,
                              "Message: An Interrupted Operation Is Not Finished: .vfedit-plan"));
        EXPECT_TRUE(HasTextAt(*refused, 10, 11,
                              "         Start Again to Finish It, or See Its \"Please Look At\"."));
        EXPECT_EQ(FirstScreenWith(r, "Delete File Entries?"), nullptr);
        EXPECT_EQ(FirstScreenWith(r, "Pick Destination Conference"), nullptr);
        const BoardState after = StateOf(board);
        EXPECT_EQ(after, before) << Difference(after, before);
    }
}

} // namespace

#endif
