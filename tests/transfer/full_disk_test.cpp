// A disk that fills up while the next start finishes a move: the copy is
// given up and its partial copy erased, the plan is kept, the screen of the
// interrupted operation says which disk is full and the program goes on to
// the menu; a start with room finishes the move.
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "dos/fault_seam.h"
#include "kill_board.h"
#include "kit/keys.h"
#include "shell/startup.h"
#include "transfer_board.h"

#ifdef VFEDIT_FAULT_SEAM

namespace {

const Flow Move{"a move across drives", Operation::Move, "C:\\FILES\\", "FILES/", "TT.TT"};

// The move killed as soon as its plan stood: the finishing takes every step.
void LeavePlanOnly(const TestBoard &board) {
    static const int n =
        FirstKillLeaving(Move, [](const TestBoard &b) { return b.Exists(".vfedit-plan"); });
    WriteKillBoard(board, Move);
    ASSERT_EQ(RunOperation(board, Move, n).ExitCode, KilledExitCode);
}

// Which fsync of the finishing flushes F3's copy, from a logged finishing.
int FsyncOfTheThirdCopy() {
    TestBoard board;
    LeavePlanOnly(board);
    RestartWith(board, [] {
        DisarmFault();
        KeepOperationsIn("ops-log");
    });
    std::istringstream lines(board.ReadBytes("ops-log"));
    std::string line;
    int fsyncs = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("fsync\t", 0) != 0) continue;
        ++fsyncs;
        if (line.find("/.vfedit-part-F3.ZIP") != std::string::npos) return fsyncs;
    }
    ADD_FAILURE() << "no flush of F3's copy";
    return 0;
}

TEST(FullDisk, TheFinishingKeepsItsPlanErasesThePartialCopyAndFinishesWithRoom) {
    int operations = 0;
    const std::vector<BoardState> ends = EndStates(Move, operations);
    const struct Case {
        const char *Name;
        HostOperation Kind;
        int Nth;
        std::size_t Part;
        const char *Said;
        std::vector<std::string> Copied; // in D:\FILES\ after it
    } cases[] = {
        {"the first copy, at once", HostOperation::Copy, 1, 0,
         "It Can Not Be Finished; Nothing Was Changed.", {"OWN.ZIP"}},
        {"the third copy, part-way", HostOperation::Copy, 3, 4000,
         "It Could Not Be Finished; What Was Done Stays Done.", {"F1.ZIP", "F2.ZIP", "OWN.ZIP"}},
        {"the third copy's flush", HostOperation::Fsync, FsyncOfTheThirdCopy(), 0,
         "It Could Not Be Finished; What Was Done Stays Done.", {"F1.ZIP", "F2.ZIP", "OWN.ZIP"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        LeavePlanOnly(board);
        const std::string f3 = board.ReadBytes("FILES/F3.ZIP");
        const ScenarioResult r =
            RunScenario(board.Dir.Path, Keys({" ", " ", KeyEsc}), [c] {
                ArmFaultOn(c.Kind, c.Nth, ENOSPC, c.Part);
                StartProgram();
            });
        EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
        const ScreenSnapshot *kept = FirstScreenWith(r, "Disk Full");
        ASSERT_NE(kept, nullptr) << ScreenPicture(r.Last());
        EXPECT_TRUE(HasTextAt(*kept, 27, 7, "An Operation Was Interrupted"));
        EXPECT_TRUE(HasTextAt(*kept, 12, 10, "Function: Moving Tagged Files"));
        EXPECT_TRUE(HasTextAt(*kept, 12, 16, c.Said));
        EXPECT_TRUE(HasTextAt(*kept, 12, 17, "Please Look At: Disk Full: D:\\FILES\\ "));
        EXPECT_TRUE(HasTextAt(*kept, 12, 18,
                              "Its Plan Stays in .vfedit-plan Until It Can Be Finished."));
        EXPECT_TRUE(HasTextAt(*kept, 12, 20, "Press a Key for the Conference Menu."));
        EXPECT_EQ(AttrAt(*kept, 12, 17), 0x1E);
        EXPECT_NE(FirstScreenWith(r, "Choose Conference"), nullptr);
        // No partial copy takes the room; the plan and F3's source stay.
        EXPECT_EQ(FilesIn(board, "DRIVE_D/FILES"), c.Copied);
        EXPECT_TRUE(board.Exists(".vfedit-plan"));
        EXPECT_EQ(board.ReadBytes("FILES/F3.ZIP"), f3);

        EXPECT_EQ(Restart(board, 0).ExitCode, 1);
        const BoardState now = StateOf(board);
        EXPECT_EQ(now, ends.back()) << Difference(now, ends.back());
    }
}

} // namespace

#endif
