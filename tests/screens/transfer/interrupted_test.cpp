// The screen of an interrupted operation at start-up: what it says of a plan
// that can be finished, which is then finished on a key; what it says of one
// that cannot, which is kept with every file as it was; and the moves and
// deletions refused while such a plan stands.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "base/digest.h"
#include "dos/locks.h"
#include "host/fault_seam.h"
#include "kill_board.h"
#include "plan/plan.h"
#include "shell/startup.h"
#include "support/running_board.h"
#include "support/seam_skip.h"
#include "transfer_board.h"
#include "tui/keys.h"
#include "tui/screen_helpers.h"
#include "tui/terminal_script.h"

namespace {

#ifdef VFEDIT_FAULT_SEAM
const Flow Move{"a move across drives", Operation::Move, "C:\\FILES\\", "FILES/", "TT.TT"};

// The board as the move leaves it with only the rows tagged in tags: what
// its take-back after those rows leaves.
BoardState MovedAlone(const char *tags) {
    Flow part = Move;
    part.Tags = tags;
    int ignored = 0;
    return EndStates(part, ignored).back();
}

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
#endif

TEST(Interrupted, AMoveIsShownAndFinishedOnAKeyBeforeTheMenu) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    TestBoard done;
    WriteKillBoard(done, Move);
    ASSERT_EQ(RunOperation(done, Move, 0).ExitCode, 0);
    TestBoard board;
    LeaveMoveAfterItsFirstFile(board);
    const ScenarioResult r = Restart(board, 0);
    EXPECT_EQ(r.ExitCode, 1);
    const ScreenSnapshot &shown = FirstScreen(r, InterruptedShown);
    EXPECT_TRUE(ShowsTheMove(shown));
    EXPECT_TRUE(HasTextAt(shown, 12, 16, "Press a Key to Finish It."));
    EXPECT_TRUE(HasTextAt(NextKeyWait(r, shown), 33, 7, "Choose Conference"));
    const BoardState now = StateOf(board), expected = StateOf(done);
    EXPECT_EQ(now, expected) << Difference(now, expected);
#endif
}

#ifdef VFEDIT_FAULT_SEAM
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

void UnmapDriveD(const TestBoard &board) {
    std::filesystem::remove(board.Path("dosdevices/d:"));
}

// Entries appended meanwhile are another program's and stay; a destination
// shorter than at the start is what the plan cannot explain.
void EmptyTheDest(const TestBoard &board) {
    board.WriteEntries("DATA/DST.dir", {});
}

// A partial record behind the entries the move appended: none of the move's
// appends leaves one.
void AppendAPartialRecord(const TestBoard &board) {
    WriteHostFile(board.Path("DATA/DST.dir"),
                  board.ReadBytes("DATA/DST.dir") + std::string(100, 'p'));
}

// A file put in place of another under its name: written beside it and
// renamed over it, so that it is another file on the host.
void ReplaceFile(const TestBoard &board, const std::string &below, const std::string &bytes) {
    WriteHostFile(board.Path(below + ".new"), bytes);
    std::filesystem::rename(board.Path(below + ".new"), board.Path(below));
}

void ReplaceF2sSource(const TestBoard &board) {
    ReplaceFile(board, "FILES/F2.ZIP", "another");
}

// F1, moved with its entry, gone from its target: its file is in neither
// place, which no step of the move leaves.
void RemoveF1sCopy(const TestBoard &board) {
    std::filesystem::remove(board.Path("DRIVE_D/FILES/F1.ZIP"));
}

void DamageThePlan(const TestBoard &board) {
    std::string bytes = board.ReadBytes(".vfedit-plan");
    bytes[bytes.size() / 2] ^= 1;
    WriteHostFile(board.Path(".vfedit-plan"), bytes);
}

// The plan relabelled as the older version (its entries told by name, path
// and upload time alone), whole by its own digest: it is not read, and is kept as a damaged
// one is.
void MakeThePlanOlder(const TestBoard &board) {
    std::string bytes = board.ReadBytes(".vfedit-plan");
    ASSERT_EQ(bytes.substr(0, 8), "VFEPLAN4");
    bytes[7] = '3';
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
    {"a partial record behind the appended entries", AppendAPartialRecord,
     "Data File Changed: C:\\DATA\\DST.dir", "    Done: 1 of 4 Files"},
    {"a file not as planned", ReplaceF2sSource, "File Not As Planned: C:\\FILES\\F2.ZIP",
     "    Done: 1 of 4 Files"},
    {"a moved file gone from its target", RemoveF1sCopy, "File Not As Planned: C:\\FILES\\F1.ZIP",
     "    Done: 0 of 4 Files"},
    {"a damaged plan", DamageThePlan, "Damaged Plan: .vfedit-plan", nullptr,
     "Function: Not Known, Its Plan Is Damaged"},
    {"a plan of the older version", MakeThePlanOlder, "Plan of Another Version: .vfedit-plan",
     nullptr, "Function: Not Known, Its Plan Is of Another Version"},
};
#endif

TEST(Interrupted, APlanThatCannotBeFinishedIsKeptAndTheScreenSaysWhatToLookAt) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const Meanwhile &c : Changes) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        LeaveMoveAfterItsFirstFile(board);
        c.Change(board);
        const BoardState before = StateOf(board);
        const ScenarioResult r = Restart(board, 0);
        EXPECT_EQ(r.ExitCode, 1);
        const ScreenSnapshot &s = FirstScreen(r, InterruptedShown);
        if (c.Done)
            EXPECT_TRUE(ShowsTheMove(s, c.Done));
        else
            EXPECT_TRUE(HasTextAt(s, 12, 10, c.Function));
        EXPECT_TRUE(HasTextAt(s, 12, 16, "It Can Not Be Finished; Nothing Was Changed."));
        EXPECT_TRUE(HasTextAt(s, 12, 17, std::string("Please Look At: ") + c.LookAt));
        EXPECT_TRUE(
            HasTextAt(s, 12, 18, "Its Plan Stays in .vfedit-plan Until It Can Be Finished."));
        EXPECT_TRUE(HasTextAt(s, 12, 20, "Press a Key for the Conference Menu."));
        EXPECT_TRUE(HasTextAt(NextKeyWait(r, s), 33, 7, "Choose Conference"));
        const BoardState after = StateOf(board);
        EXPECT_EQ(after, before) << Difference(after, before);
    }
#endif
}

// A move killed as soon as its plan stood, nothing appended yet; another
// program then leaves a partial record behind the destination's entries. The
// move's appends are whole and the destination ended in none at the start:
// it is not the move's, so the plan is kept, the screen names the file, and
// nothing changes.
TEST(Interrupted, APartialRecordAnotherProgramLeftInTheDestinationKeepsThePlan) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const int n =
        FirstKillLeaving(Move, [](const TestBoard &b) { return b.Exists(".vfedit-plan"); });
    TestBoard board;
    WriteKillBoard(board, Move);
    ASSERT_EQ(RunOperation(board, Move, n).ExitCode, KilledExitCode);
    AppendAPartialRecord(board);
    const BoardState before = StateOf(board);
    const ScenarioResult r = Restart(board, 0);
    EXPECT_EQ(r.ExitCode, 1);
    const ScreenSnapshot &shown = FirstScreen(r, InterruptedShown);
    EXPECT_TRUE(HasTextAt(shown, 12, 17, "Please Look At: Data File Changed: C:\\DATA\\DST.dir"))
        << ScreenPicture(shown);
    const BoardState after = StateOf(board);
    EXPECT_EQ(after, before) << Difference(after, before);
#endif
}

// Another program holds a lock over one of the plan's data files when the
// key comes: the note says so, the plan is kept with nothing changed, and
// the screen names the file; the next start, the lock gone, finishes it.
TEST(Interrupted, APlanWhoseDataFileIsLockedIsKeptUntilTheLockGoes) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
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
        // The key on the screen, the note's key, the key on the screen again.
        const ScreenSnapshot &note = NextKeyWait(r, FirstScreen(r, InterruptedShown));
        EXPECT_TRUE(ShowsNote(note, DataFileInUseNote));
        const ScreenSnapshot &s = NextKeyWait(r, note);
        EXPECT_TRUE(HasTextAt(s, 12, 16, "It Can Not Be Finished; Nothing Was Changed."));
        EXPECT_TRUE(
            HasTextAt(s, 12, 17, std::string("Please Look At: Data File In Use: ") + locked));
        EXPECT_TRUE(HasTextAt(NextKeyWait(r, s), 33, 7, "Choose Conference"));
        const BoardState kept = StateOf(board);
        EXPECT_EQ(kept, before) << Difference(kept, before);

        EXPECT_EQ(Restart(board, 0).ExitCode, 1);
        const BoardState now = StateOf(board), expected = StateOf(done);
        EXPECT_EQ(now, expected) << Difference(now, expected);
    }
#endif
}

// A plan whose lock another editor holds is that editor's operation at work,
// not an interrupted one: start-up goes to the menu at once, a deletion
// there says another editor is at work, and nothing is changed. Once that
// editor is gone, its lock with it, the next start finishes the plan.
TEST(Interrupted, APlanWhoseLockAnotherEditorHoldsIsNotInterrupted) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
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
    // The menu at once: the first key wait.
    const ScreenSnapshot &first = ScreenAtKeyWait(r, 0);
    EXPECT_TRUE(HasTextAt(first, 33, 7, "Choose Conference")) << ScreenPicture(first);
    EXPECT_EQ(FindScreen(r, "An Operation Was Interrupted"), nullptr);
    const ScreenSnapshot *note = FindScreen(r, std::string(AnotherOperationNote.First));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(ShowsNote(*note, AnotherOperationNote));
    const BoardState after = StateOf(board);
    EXPECT_EQ(after, before) << Difference(after, before);

    const ScenarioResult again = Restart(board, 0);
    EXPECT_EQ(again.ExitCode, 1);
    EXPECT_TRUE(ShowsTheMove(FirstScreen(again, InterruptedShown)));
    const BoardState now = StateOf(board), expected = StateOf(done);
    EXPECT_EQ(now, expected) << Difference(now, expected);
#endif
}

// Another operation's plan is never written over: a deletion and both moves
// are refused at Del and Ins, before any question or pick, while it stands,
// and nothing goes or moves. The refusal rings the bell and says the
// remedy: a damaged plan, which no start can finish, is given up by hand;
// one that another editor left after this one started, which can be
// finished, by starting again.
TEST(Interrupted, WhileAPlanStandsNoDeletionOrMoveStarts) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const struct {
        const char *Name;
        std::vector<std::uint16_t> Keys;
    } cases[] = {
        {"deletion", Keys({KeyDel, "1", KeyEnter, KeyTab, KeyDel, " ", KeyEsc, KeyEsc, KeyEsc})},
        {"move", Keys({KeyDel, "1", KeyEnter, KeyTab, KeyIns, " ", KeyEsc, KeyEsc, KeyEsc})},
        {"offline move", Keys({KeyDel, "1", KeyTab, KeyIns, " ", KeyEsc, KeyEsc})},
    };
    const struct {
        const char *Name;
        bool Damaged;
        const char *Remedy;
    } plans[] = {
        {"a damaged plan", true, "         Set the Board Right by Hand, Then Remove .vfedit-plan."},
        {"a plan that can be finished", false, "         Start Again to Finish It."},
    };
    for (const auto &p : plans)
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << p.Name << ", " << c.Name);
            TestBoard board;
            LeaveMoveAfterItsFirstFile(board);
            if (p.Damaged) DamageThePlan(board);
            const BoardState before = StateOf(board);
            // The plan that can be finished comes once the start is past it.
            const std::string plan = board.ReadBytes(".vfedit-plan");
            if (!p.Damaged) std::filesystem::remove(board.Path(".vfedit-plan"));
            const bool later = !p.Damaged;
            std::vector<std::uint16_t> keys = c.Keys;
            if (later) keys.erase(keys.begin());
            const ScenarioResult r = RunScenario(board.Dir.Path, keys, [later, plan] {
                if (later)
                    SetScriptKeyWaitHook([plan](int k) {
                        if (k == 1 && !WriteHostFile(".vfedit-plan", plan)) std::exit(127);
                    });
                StartProgram();
            });
            EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
            const ScreenSnapshot &s = FirstScreen(
                r,
                Shown(10, 10, "Message: An Interrupted Operation Is Not Finished: .vfedit-plan"));
            EXPECT_TRUE(HasTextAt(s, 10, 11, p.Remedy)) << ScreenPicture(s);
            // The bell, once: at the refusal.
            EXPECT_EQ(s.Beeps, 1);
            EXPECT_EQ(FindScreen(r, "Delete File Entries?"), nullptr);
            EXPECT_EQ(FindScreen(r, "Pick Destination Conference"), nullptr);
            const BoardState after = StateOf(board);
            EXPECT_EQ(after, before) << Difference(after, before);
        }
#endif
}

// The finishing locks the source from the plan's first record on: a lock
// another program holds over that record alone keeps the plan, and the
// screen names the source.
TEST(Interrupted, TheFinishingLocksTheSourceFromItsFirstPlannedRecord) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    TestBoard board;
    LeaveMoveAfterItsFirstFile(board);
    const BoardState before = StateOf(board);
    const std::string held = board.Dir.Path + ".held";
    const ScenarioResult r = RunScenario(board.Dir.Path, Keys({" ", " ", " ", KeyEsc}), [held] {
        LockWaitMilliseconds = 50;
        SetScriptKeyWaitHook([held](int k) {
            if (k == 0) HoldLockAsBoard("C:\\DATA\\SRC.dir", 0, sizeof(FileRecord));
            if (k == 2) ReleaseHeldLock(held);
        });
        StartProgram();
    });
    std::filesystem::remove(held);
    EXPECT_EQ(r.ExitCode, 1);
    const ScreenSnapshot *kept = FindScreen(r, "Please Look At: ");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(HasTextAt(*kept, 12, 17, "Please Look At: Data File In Use: C:\\DATA\\SRC.dir"));
    const BoardState after = StateOf(board);
    EXPECT_EQ(after, before) << Difference(after, before);
#endif
}

#ifdef VFEDIT_FAULT_SEAM
const Flow DeletionWithFiles{"a deletion with its DOS files", Operation::DeleteWithFiles,
                             "C:\\FILES\\", "FILES/", "TT.TT"};

// The plan as the host would have it had it given F2's identity (device and
// inode) to the file now under F2's name: a new upload made between a kill
// and the restart may get the erased file's inode number.
void GiveF2sIdentityToItsNamesake(const TestBoard &board) {
    Plan plan;
    ASSERT_TRUE(DecodePlan(board.ReadBytes(".vfedit-plan"), plan));
    struct stat st;
    ASSERT_EQ(::stat(board.Path("FILES/F2.ZIP").c_str(), &st), 0);
    for (PlannedEntry &entry : plan.Entries)
        if (entry.Source == "C:\\FILES\\F2.ZIP")
            entry.Identity = {static_cast<std::uint64_t>(st.st_dev),
                              static_cast<std::uint64_t>(st.st_ino)};
    WriteHostFile(board.Path(".vfedit-plan"), EncodePlan(plan));
}
#endif

// A deletion with its DOS files and a move across drives killed with their
// plan standing, F2 not yet erased; then a new F2 under the old one's
// identity. Its size and times are not the plan's: it is not the file
// planned, so it is not erased (nor taken for the copy's source): the plan
// is kept, the screen names the file, and nothing changes.
TEST(Interrupted, AFileUnderAnIdentityTheHostGaveOutAgainIsNotErased) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const Flow *flow : {&DeletionWithFiles, &Move}) {
        SCOPED_TRACE(flow->Name);
        static const auto standing = [](const TestBoard &b) {
            return b.Exists(".vfedit-plan") && b.Exists("FILES/F2.ZIP") &&
                   !b.Exists("DRIVE_D/FILES/.vfedit-part-F2.ZIP") &&
                   !b.Exists("DRIVE_D/FILES/F2.ZIP");
        };
        const int n = FirstKillLeaving(*flow, standing);
        TestBoard board;
        WriteKillBoard(board, *flow);
        ASSERT_EQ(RunOperation(board, *flow, n).ExitCode, KilledExitCode);
        ReplaceFile(board, "FILES/F2.ZIP", "a new upload");
        GiveF2sIdentityToItsNamesake(board);
        const BoardState before = StateOf(board);
        const ScenarioResult r = Restart(board, 0);
        EXPECT_EQ(r.ExitCode, 1);
        const ScreenSnapshot &shown = FirstScreen(r, InterruptedShown);
        EXPECT_TRUE(HasTextAt(shown, 12, 16, "It Can Not Be Finished; Nothing Was Changed."));
        EXPECT_TRUE(
            HasTextAt(shown, 12, 17, "Please Look At: File Not As Planned: C:\\FILES\\F2.ZIP"));
        const BoardState after = StateOf(board);
        EXPECT_EQ(after, before) << Difference(after, before);
    }
#endif
}

// F2 replaced under its name before each step of a deletion with its DOS
// files and of a move across drives in turn, once the plan stands: the
// file that takes its place is another, and is neither copied as F2 nor
// erased — but when it falls between the last look at F2 and the erase
// itself, as no lock-free way can keep it.
TEST(Interrupted, AFileReplacedOnceThePlanStandsIsNeverErased) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const Flow *flow : {&DeletionWithFiles, &Move}) {
        TestBoard counted;
        WriteKillBoard(counted, *flow);
        ASSERT_EQ(RunOperation(counted, *flow, 0).ExitCode, 0);
        const int operations = std::atoi(counted.ReadBytes("ops").c_str());
        int replaced = 0, lost = 0;
        for (int n = 1; n <= operations; ++n) {
            SCOPED_TRACE(testing::Message() << flow->Name << ": before operation " << n);
            TestBoard board;
            WriteKillBoard(board, *flow);
            RunOperationWith(board, *flow, [n] {
                DisarmFault();
                RunBeforeOperation(n, [] {
                    if (!std::filesystem::exists(".vfedit-plan") ||
                        !std::filesystem::exists("FILES/F2.ZIP"))
                        return;
                    if (!WriteHostFile("F2.new", "a new upload") || !WriteHostFile("replaced", ""))
                        std::exit(127);
                    std::filesystem::rename("F2.new", "FILES/F2.ZIP");
                });
            });
            if (!board.Exists("replaced")) continue;
            ++replaced;
            EXPECT_NE(board.ReadBytes("DRIVE_D/FILES/F2.ZIP"), "a new upload");
            lost += !board.Exists("FILES/F2.ZIP");
            if (board.Exists("FILES/F2.ZIP")) {
                EXPECT_EQ(board.ReadBytes("FILES/F2.ZIP"), "a new upload");
            }
        }
        EXPECT_GT(replaced, 1) << flow->Name;
        EXPECT_LE(lost, 1) << flow->Name;
    }
#endif
}

// A move killed once its first file is moved; its finishing then finds F2
// rewritten in place just before its copy (its inode and size kept), within
// the second its plan took F2's times in, or with its modification time put
// back. It is not the file planned: not copied, and its move is taken back,
// so F1 stays moved and F2 stays in the source with its entry and its new
// bytes.
TEST(Interrupted, AFileRewrittenInPlaceJustBeforeItsCopyIsNotCopied) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    BoardState expected = MovedAlone("T");
    const std::string rewritten(10, 'r');
    expected["FILES/F2.ZIP"] = rewritten;
    TestBoard logged;
    LeaveMoveAfterItsFirstFile(logged);
    const int n = NthOfKindOn(OperationsOfRestart(logged), "open", "/FILES/F2.ZIP");
    for (bool timePutBack : {false, true}) {
        SCOPED_TRACE(timePutBack ? "its time put back" : "within the second");
        TestBoard board;
        LeaveMoveAfterItsFirstFile(board);
        ASSERT_EQ(board.ReadBytes("FILES/F2.ZIP").size(), rewritten.size());
        const std::string f2 = board.Path("FILES/F2.ZIP");
        const ScenarioResult r =
            RunScenario(board.Dir.Path, Keys({" ", " ", KeyEsc}), [n, f2, rewritten, timePutBack] {
                DisarmFault();
                RunBeforeOperationOf(HostOperation::Open, n, [f2, rewritten, timePutBack] {
                    if (!RewriteInPlace(f2, rewritten, timePutBack)) std::exit(127);
                });
                StartProgram();
            });
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_NE(FindScreen(r, "It Could Not Be Finished; What Was Moved Stays Moved."), nullptr)
            << ScreenPicture(r.Last());
        // Named for what it is: no namesake stands at its target.
        EXPECT_NE(FindScreen(r, "F2.ZIP, Not As Planned."), nullptr) << ScreenPicture(r.Last());
        const BoardState now = StateOf(board);
        EXPECT_TRUE(now == expected) << Difference(now, expected);
    }
#endif
}

// A move killed with F3 not yet at its target; before the restart a file of
// F3's name appears there (of another size, or of F3's size with other
// bytes), or F3's source goes. The finishing meets what the move's take-back
// meets and ends as it does: F1 and F2 moved, F3 and F4 in the source with
// their entries, no partial copy, no plan, and the screen names F3.
TEST(Interrupted, AFinishingThatMeetsANamesakeOrASourceGoneTakesTheMoveBack) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const Flow WithinADrive{"a move within a drive", Operation::Move, "D:\\SRC\\", "DRIVE_D/SRC/",
                            "TT.TT"};
    const std::string namesake = "the board's own F3", sized(8200, 'n');
    const struct {
        const char *Name;
        const std::string *Bytes; // the namesake's; none: the source goes
    } meetings[] = {{"a namesake", &namesake},
                    {"a namesake of F3's size", &sized},
                    {"the source gone", nullptr}};
    for (const Flow *flow : {&Move, &WithinADrive}) {
        Flow firstTwo = *flow;
        firstTwo.Tags = "TT";
        int ignored = 0;
        const BoardState takenBack = EndStates(firstTwo, ignored).back();
        TestBoard counted;
        WriteKillBoard(counted, *flow);
        ASSERT_EQ(RunOperation(counted, *flow, 0).ExitCode, 0);
        const int operations = std::atoi(counted.ReadBytes("ops").c_str());
        const std::string source = flow->SourceDir + "F3.ZIP", target = "DRIVE_D/FILES/F3.ZIP";
        std::vector<int> kills;
        for (int n = 1; n <= operations; ++n) {
            TestBoard board;
            WriteKillBoard(board, *flow);
            if (RunOperation(board, *flow, n).ExitCode != KilledExitCode) break;
            if (board.Exists(".vfedit-plan") && board.Exists(source) && !board.Exists(target))
                kills.push_back(n);
        }
        ASSERT_FALSE(kills.empty());
        for (int n : {kills.front(), kills[kills.size() / 2], kills.back()})
            for (const auto &m : meetings) {
                SCOPED_TRACE(testing::Message()
                             << flow->Name << ", killed at " << n << ", " << m.Name);
                TestBoard board;
                WriteKillBoard(board, *flow);
                ASSERT_EQ(RunOperation(board, *flow, n).ExitCode, KilledExitCode);
                BoardState expected = takenBack;
                if (m.Bytes) {
                    WriteHostFile(board.Path(target), *m.Bytes);
                    expected[target] = *m.Bytes;
                } else {
                    std::filesystem::remove(board.Path(source));
                    expected.erase(source);
                }
                // A key to finish it, one for the screen that says what was
                // not moved, Esc out of the menu.
                const ScenarioResult r = RunScenario(board.Dir.Path, Keys({" ", " ", KeyEsc}), [] {
                    DisarmFault();
                    StartProgram();
                });
                EXPECT_EQ(r.ExitCode, 1);
                const ScreenSnapshot *back =
                    FindScreen(r, "It Could Not Be Finished; What Was Moved Stays Moved.");
                ASSERT_NE(back, nullptr) << ScreenPicture(r.Last());
                const std::string from = flow->SourcePath + "F3.ZIP";
                EXPECT_TRUE(
                    HasTextAt(*back, 12, 17,
                              "Not Moved: " + from +
                                  (m.Bytes ? ", D:\\FILES\\F3.ZIP Exists." : ", Not Found.") +
                                  " 1 More Not Moved."));
                EXPECT_TRUE(
                    HasTextAt(*back, 12, 18, "The Rest Was Taken Back, and Its Plan Erased."));
                EXPECT_NE(FindScreen(r, "Choose Conference"), nullptr);
                const BoardState now = StateOf(board);
                EXPECT_TRUE(now == expected) << Difference(now, expected);
            }
    }
#endif
}

// The same meeting with the move killed as soon as its plan stood, and its
// finishing — which then takes every step, the take-back too — killed at
// each of its own steps in turn: the start after ends the move as the
// take-back leaves it, whichever step the kill met.
TEST(Interrupted, ATakeBackInTheFinishingKilledAtAnyStepIsFinishedAtTheNextStart) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    BoardState expected = MovedAlone("TT");
    const std::string target = "DRIVE_D/FILES/F3.ZIP", namesake = "the board's own F3";
    expected[target] = namesake;
    const int n =
        FirstKillLeaving(Move, [](const TestBoard &b) { return b.Exists(".vfedit-plan"); });
    for (int k = 1;; ++k) {
        SCOPED_TRACE(testing::Message() << "the finishing killed at operation " << k);
        TestBoard board;
        WriteKillBoard(board, Move);
        ASSERT_EQ(RunOperation(board, Move, n).ExitCode, KilledExitCode);
        WriteHostFile(board.Path(target), namesake);
        const ScenarioResult finishing = RunScenario(board.Dir.Path, Keys({" ", " ", KeyEsc}), [k] {
            ArmKillAt(k);
            StartProgram();
        });
        if (finishing.ExitCode != KilledExitCode) {
            EXPECT_EQ(finishing.ExitCode, 1);
            const BoardState now = StateOf(board);
            EXPECT_TRUE(now == expected) << Difference(now, expected);
            break;
        }
        const ScenarioResult again =
            RunScenario(board.Dir.Path, Keys({" ", " ", KeyEsc, KeyEsc}), [] {
                DisarmFault();
                StartProgram();
            });
        EXPECT_EQ(again.ExitCode, 1) << ScreenPicture(again.Last());
        const BoardState now = StateOf(board);
        EXPECT_TRUE(now == expected) << Difference(now, expected);
    }
#endif
}

} // namespace
