// A disk that fills up while the next start finishes a move: the copy or its
// rename, the append of an entry to the destination or its flush, the
// removal's writes in the source or its flush, or the plan's rewrite is
// given up and nothing of it left (the partial copy erased, the record cut
// back or written whole, the plan as it was, or the new one whole once it
// stands), the plan is kept, the screen of the interrupted operation says
// which disk is full and whether this start changed anything, and the
// program goes on to the menu; a start with room finishes the move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/fault_seam.h"
#include "kill_board.h"
#include "plan/plan.h"
#include "shell/startup.h"
#include "support/seam_skip.h"
#include "transfer_board.h"
#include "tui/keys.h"

namespace {

#ifdef VFEDIT_FAULT_SEAM
const Flow Move{"a move across drives", Operation::Move, "C:\\FILES\\", "FILES/", "TT.TT"};
const char *const SourceData = "DATA/SRC.dir";
const char *const DestData = "DATA/DST.dir";
const FileRecord Upload = FullEntry("UP1.ZIP", "C:\\FILES\\", 11);

std::string Bytes(const FileRecord &entry) {
    return std::string(reinterpret_cast<const char *>(&entry), sizeof entry);
}

// The board's upload into the source area between the kill and the next
// start: the finishing's removal finds it and writes it into the plan.
void UploadIntoTheSource(const TestBoard &board) {
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/UP1.ZIP"), "upload 1"));
    std::ofstream(board.Path(SourceData), std::ios::binary | std::ios::app) << Bytes(Upload);
}

// The move killed as soon as its plan stood: the finishing takes every step.
void LeavePlanOnly(const TestBoard &board) {
    static const int n =
        FirstKillLeaving(Move, [](const TestBoard &b) { return b.Exists(".vfedit-plan"); });
    WriteKillBoard(board, Move);
    ASSERT_EQ(RunOperation(board, Move, n).ExitCode, KilledExitCode);
}

// The operations of a logged finishing of the plan alone (the board's upload
// first, when upload).
std::vector<std::string> LoggedFinishing(bool upload) {
    TestBoard board;
    LeavePlanOnly(board);
    if (upload) UploadIntoTheSource(board);
    return OperationsOfRestart(board);
}

// Which operation of its kind in the finishing is the nth of that kind on
// a path ending in pathEnd (or, directory, the nth directory flush after the
// rename to a name ending in pathEnd), from a logged finishing.
int NthOn(const char *kind, const char *pathEnd, int nth, bool upload = false,
          bool directory = false) {
    const std::vector<std::string> logged = LoggedFinishing(upload);
    if (!directory) return NthOfKindOn(logged, kind, pathEnd, nth);
    int ofKind = 0;
    bool renamed = false;
    for (const std::string &line : logged) {
        renamed = renamed ||
                  (LoggedField(line, 0) == "rename" && LoggedField(line, 3).ends_with(pathEnd));
        if (LoggedField(line, 0) != kind) continue;
        ++ofKind;
        if (renamed && LoggedField(line, 1) == "dir" && --nth == 0) return ofKind;
    }
    ADD_FAILURE() << "no " << kind << " of a directory after " << pathEnd;
    return 0;
}

// The bytes of a data file as records, each a string, for comparing them
// record by record; a partial record behind them is one too.
std::vector<std::string> Records(const std::string &bytes) {
    std::vector<std::string> records;
    for (std::size_t at = 0; at < bytes.size(); at += sizeof(FileRecord))
        records.push_back(bytes.substr(at, sizeof(FileRecord)));
    return records;
}
#endif

TEST(FullDisk, TheFinishingKeepsItsPlanLeavesNothingPartialAndFinishesWithRoom) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    int operations = 0;
    const std::vector<BoardState> ends = EndStates(Move, operations);
    const std::vector<std::string> endDest = Records(ends.back().at(DestData));
    const struct Case {
        const char *Name;
        HostOperation Kind;
        int Nth;
        std::size_t Part;
        bool Upload; // the board uploads into the source before the start
        const char *Said;
        const char *FullAt;
        std::vector<std::string> Copied; // in D:\FILES\ after it
        std::size_t Appended;            // entries in the destination after it
        bool Removing = false;           // the removal had begun in the source
        bool NewPlan = false;            // the plan's rewrite stands
    } cases[] = {
        {"the first copy, at once",
         HostOperation::Copy,
         1,
         0,
         false,
         "It Can Not Be Finished; Nothing Was Changed.",
         "D:\\FILES\\ ",
         {"OWN.ZIP"},
         0},
        {"the third copy, part-way",
         HostOperation::Copy,
         3,
         4000,
         false,
         "It Could Not Be Finished; What Was Done Stays Done.",
         "D:\\FILES\\ ",
         {"F1.ZIP", "F2.ZIP", "OWN.ZIP"},
         2},
        {"the third copy's flush",
         HostOperation::Fsync,
         NthOn("fsync", "/.vfedit-part-F3.ZIP", 1),
         0,
         false,
         "It Could Not Be Finished; What Was Done Stays Done.",
         "D:\\FILES\\ ",
         {"F1.ZIP", "F2.ZIP", "OWN.ZIP"},
         2},
        {"the second entry's append, part-way",
         HostOperation::Write,
         NthOn("write", "/DATA/DST.dir", 2),
         40,
         false,
         "It Could Not Be Finished; What Was Done Stays Done.",
         "C:\\DATA\\ ",
         {"F1.ZIP", "F2.ZIP", "OWN.ZIP"},
         1},
        {"the plan's rewrite for an upload, part-way",
         HostOperation::Write,
         NthOn("write", "/.vfedit-plan.new", 1, true),
         10,
         true,
         "It Could Not Be Finished; What Was Done Stays Done.",
         "C:\\ ",
         {"F1.ZIP", "F2.ZIP", "F3.ZIP", "OWN.ZIP"},
         4,
         true},
        {"the first copy's rename",
         HostOperation::Rename,
         NthOn("rename", "/.vfedit-part-F1.ZIP", 1),
         0,
         false,
         "It Can Not Be Finished; Nothing Was Changed.",
         "D:\\FILES\\ ",
         {"OWN.ZIP"},
         0},
        {"the destination's flush after the first entry",
         HostOperation::Fsync,
         NthOn("fsync", "/DATA/DST.dir", 1),
         0,
         false,
         "It Could Not Be Finished; What Was Done Stays Done.",
         "C:\\DATA\\ ",
         {"F1.ZIP", "OWN.ZIP"},
         1},
        {"the destination's flush after its appends",
         HostOperation::Fsync,
         NthOn("fsync", "/DATA/DST.dir", 4),
         0,
         false,
         "It Could Not Be Finished; What Was Done Stays Done.",
         "C:\\DATA\\ ",
         {"F1.ZIP", "F2.ZIP", "F3.ZIP", "OWN.ZIP"},
         4},
        {"the removal's write, part-way",
         HostOperation::Write,
         NthOn("write", "/DATA/SRC.dir", 1),
         100,
         false,
         "It Could Not Be Finished; What Was Done Stays Done.",
         "C:\\DATA\\ ",
         {"F1.ZIP", "F2.ZIP", "F3.ZIP", "OWN.ZIP"},
         4,
         true},
        {"the source's flush after the removal",
         HostOperation::Fsync,
         NthOn("fsync", "/DATA/SRC.dir", 1),
         0,
         false,
         "It Could Not Be Finished; What Was Done Stays Done.",
         "C:\\DATA\\ ",
         {"F1.ZIP", "F2.ZIP", "F3.ZIP", "OWN.ZIP"},
         4,
         true},
        {"the board directory's flush after the plan's rewrite",
         HostOperation::Fsync,
         NthOn("fsync", "/.vfedit-plan", 1, true, true),
         0,
         true,
         "It Could Not Be Finished; What Was Done Stays Done.",
         "C:\\ ",
         {"F1.ZIP", "F2.ZIP", "F3.ZIP", "OWN.ZIP"},
         4,
         true,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        LeavePlanOnly(board);
        if (c.Upload) UploadIntoTheSource(board);
        const std::string f3 = board.ReadBytes("FILES/F3.ZIP");
        const std::string plan = board.ReadBytes(".vfedit-plan");
        const std::string source = board.ReadBytes(SourceData);
        const ScenarioResult r = RunScenario(board.Dir.Path, Keys({" ", " ", KeyEsc}), [c] {
            ArmFaultOn(c.Kind, c.Nth, ENOSPC, c.Part);
            StartProgram();
        });
        EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
        const ScreenSnapshot *kept = FindScreen(r, "Disk Full");
        ASSERT_NE(kept, nullptr) << ScreenPicture(r.Last());
        EXPECT_TRUE(HasTextAt(*kept, 27, 7, "An Operation Was Interrupted"));
        EXPECT_TRUE(HasTextAt(*kept, 12, 10, "Function: Moving Tagged Files"));
        EXPECT_TRUE(HasTextAt(*kept, 12, 16, c.Said));
        EXPECT_TRUE(HasTextAt(*kept, 12, 17, std::string("Please Look At: Disk Full: ") + c.FullAt))
            << ScreenPicture(*kept);
        EXPECT_TRUE(
            HasTextAt(*kept, 12, 18, "Its Plan Stays in .vfedit-plan Until It Can Be Finished."));
        EXPECT_TRUE(HasTextAt(*kept, 12, 20, "Press a Key for the Conference Menu."));
        EXPECT_EQ(AttrAt(*kept, 12, 17), 0x1E);
        EXPECT_NE(FindScreen(r, "Choose Conference"), nullptr);
        // Nothing partial takes the room: no partial copy, no partial record,
        // no new plan; the plan stands as it was, or the new one whole.
        EXPECT_EQ(FilesIn(board, "DRIVE_D/FILES"), c.Copied);
        EXPECT_EQ(board.ReadBytes(".vfedit-plan") == plan, !c.NewPlan);
        Plan standing;
        EXPECT_TRUE(DecodePlan(board.ReadBytes(".vfedit-plan"), standing));
        EXPECT_FALSE(board.Exists(".vfedit-plan.new"));
        const std::vector<std::string> dest = Records(board.ReadBytes(DestData));
        const std::size_t before = endDest.size() - 4; // the move's four entries
        ASSERT_EQ(dest.size(), before + c.Appended);
        EXPECT_TRUE(std::equal(dest.begin(), dest.end(), endDest.begin()));
        if (c.Removing) {
            // The removal stopped where a kill would have: whole records,
            // each one the source held before.
            const std::vector<std::string> had = Records(source);
            for (const std::string &record : Records(board.ReadBytes(SourceData)))
                EXPECT_NE(std::find(had.begin(), had.end(), record), had.end());
        } else {
            EXPECT_EQ(board.ReadBytes(SourceData), source);
            // Its source goes only once F3's copy and entry are on the disk.
            if (std::find(c.Copied.begin(), c.Copied.end(), "F3.ZIP") == c.Copied.end()) {
                EXPECT_EQ(board.ReadBytes("FILES/F3.ZIP"), f3);
            }
        }

        EXPECT_EQ(Restart(board, 0).ExitCode, 1);
        const BoardState now = StateOf(board);
        BoardState expected = ends.back();
        if (c.Upload) {
            expected[SourceData] += Bytes(Upload);
            expected["FILES/UP1.ZIP"] = "upload 1";
        }
        EXPECT_EQ(now, expected) << Difference(now, expected);
    }
#endif
}

// The finishing's second append finds the disk full part-way, and the cut
// that would take its partial record back fails too: a give-up would leave
// that partial record, so the finishing ends with the write's runtime error
// instead, its plan kept for the operator to look at.
TEST(FullDisk, AnAppendWhosePartialRecordCannotBeCutEndsWithTheRuntimeError) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const int n = NthOn("write", "/DATA/DST.dir", 2);
    TestBoard board;
    LeavePlanOnly(board);
    const ScenarioResult r = RunScenario(board.Dir.Path, Keys({" ", " ", KeyEsc}), [n] {
        ArmFaultOn(HostOperation::Write, n, ENOSPC, 40);
        RunBeforeOperationOf(HostOperation::Truncate, 1,
                             [] { ArmFaultOn(HostOperation::Truncate, 1, EIO); });
        StartProgram();
    });
    EXPECT_EQ(r.ExitCode, 101) << ScreenPicture(r.Last());
    EXPECT_TRUE(ScreenHas(r.Last(), "Runtime error 101")) << ScreenPicture(r.Last());
    EXPECT_EQ(FindScreen(r, "Disk Full"), nullptr);
    EXPECT_TRUE(board.Exists(".vfedit-plan"));
#endif
}

// The finishing's last step, the board directory flushed once the plan is
// erased, finds the disk full: every step is done and the plan gone, so the
// start goes on to the menu with the board as the move leaves it.
TEST(FullDisk, AFullDiskAtTheFinishingsLastFlushLeavesItFinished) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    int operations = 0;
    const std::vector<BoardState> ends = EndStates(Move, operations);
    // The last flush of a directory after the plan's erasure.
    int fsyncs = 0, last = 0;
    bool erased = false;
    for (const std::string &line : LoggedFinishing(false)) {
        erased = erased || (LoggedField(line, 0) == "erase" &&
                            LoggedField(line, 2).ends_with("/.vfedit-plan"));
        if (LoggedField(line, 0) != "fsync") continue;
        ++fsyncs;
        if (erased && LoggedField(line, 1) == "dir") last = fsyncs;
    }
    ASSERT_GT(last, 0);
    TestBoard board;
    LeavePlanOnly(board);
    const ScenarioResult r = RunScenario(board.Dir.Path, Keys({" ", KeyEsc}), [last] {
        ArmFaultOn(HostOperation::Fsync, last, ENOSPC);
        StartProgram();
    });
    EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
    EXPECT_EQ(FindScreen(r, "Disk Full"), nullptr) << ScreenPicture(r.Last());
    EXPECT_NE(FindScreen(r, "Choose Conference"), nullptr);
    const BoardState now = StateOf(board);
    EXPECT_EQ(now, ends.back()) << Difference(now, ends.back());
#endif
}

} // namespace
