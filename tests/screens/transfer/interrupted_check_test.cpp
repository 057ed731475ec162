// vfedit check on a board whose move across drives was killed in the middle
// of a copy: the plan and the partial copy are findings, told in the words
// the editor's start-up screen shows for that plan; while another editor
// holds the plan lock they are that editor's operation at work, and no
// finding.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/fault_seam.h"
#include "kill_board.h"
#include "support/run_command.h"
#include "support/scenario.h"
#include "support/seam_skip.h"

namespace {

#ifdef VFEDIT_FAULT_SEAM
const Flow Move{"a move across drives", Operation::Move, "C:\\FILES\\", "FILES/", "TT.TT"};
const char *const PartialCopy = "DRIVE_D/FILES/.vfedit-part-F3.ZIP";

// Killed with the third file's copy begun and not whole.
bool InTheThirdCopy(const TestBoard &board) {
    return board.Exists(".vfedit-plan") && board.Exists(PartialCopy) &&
           std::filesystem::file_size(board.Path(PartialCopy)) < 8200;
}

// The report's lines of a kind, each with the heading it stands under.
std::vector<std::string> LinesOf(const std::string &report, const std::string &kind) {
    std::vector<std::string> lines;
    std::string heading;
    std::size_t at = 0;
    for (std::size_t end; (end = report.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = report.substr(at, end - at);
        if (!line.empty() && line[0] != ' ') heading = line;
        if (line.rfind("  " + kind + ": ", 0) == 0) lines.push_back(heading + " | " + line);
    }
    return lines;
}

std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
#endif

TEST(InterruptedCheck, AMoveKilledInACopyIsReportedInTheWordsOfTheStartUpScreen) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    static const int n = FirstKillLeaving(Move, InTheThirdCopy);
    ASSERT_GT(n, 0);
    TestBoard board;
    WriteKillBoard(board, Move);
    ASSERT_EQ(RunOperation(board, Move, n).ExitCode, KilledExitCode);
    const auto partSize = std::filesystem::file_size(board.Path(PartialCopy));
    const BoardState before = StateOf(board);
    const CommandRun run = RunVfedit(board, {"check"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(StateOf(board), before); // the check changed nothing
    const std::vector<std::string> lines = LinesOf(run.Out, "interrupted");
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    EXPECT_EQ(lines[0].rfind("Board directory |   interrupted: An operation was interrupted "
                             "(Function: Moving Tagged Files; ",
                             0),
              0u)
        << lines[0];
    EXPECT_NE(lines[0].find("): the editor's next start finishes it."), std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[1],
              "Conference 2, area 1: Dest |   interrupted: D:\\FILES\\.vfedit-part-F3.ZIP (" +
                  std::to_string(partSize) +
                  " bytes) is a partial copy of an interrupted move across drives: the "
                  "editor's next start erases it as it finishes the move.");
    // Every line the start-up screen shows of the plan is in the report.
    const ScenarioResult started = Restart(board, 0);
    const ScreenSnapshot &screen = FirstScreen(started, "An Operation Was Interrupted");
    ASSERT_EQ(Trimmed(RowText(screen, 7)), "An Operation Was Interrupted");
    for (int row = 10; row <= 13; ++row) {
        const std::string shown = Trimmed(RowText(screen, row));
        SCOPED_TRACE(shown);
        ASSERT_FALSE(shown.empty());
        EXPECT_NE(lines[0].find(shown), std::string::npos) << lines[0];
    }
#endif
}

TEST(InterruptedCheck, APlanWhoseLockAnotherEditorHoldsIsNoFinding) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    static const int n = FirstKillLeaving(Move, InTheThirdCopy);
    TestBoard board;
    WriteKillBoard(board, Move);
    ASSERT_EQ(RunOperation(board, Move, n).ExitCode, KilledExitCode);
    // Another editor at work holds the plan lock, as an operation does.
    const int lock = ::open(board.Path(".vfedit-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    struct flock held {};
    held.l_type = F_WRLCK;
    held.l_whence = SEEK_SET;
    held.l_len = 1;
    ASSERT_EQ(::fcntl(lock, F_OFD_SETLK, &held), 0);
    const CommandRun atWork = RunVfedit(board, {"check"});
    EXPECT_EQ(LinesOf(atWork.Out, "interrupted"), std::vector<std::string>{}) << atWork.Out;
    EXPECT_NE(atWork.Out.find("  interrupted                0  "), std::string::npos) << atWork.Out;
    ::close(lock);
    // Let go, the same plan is an interrupted one again.
    EXPECT_EQ(LinesOf(RunVfedit(board, {"check"}).Out, "interrupted").size(), 2u);
#endif
}

TEST(InterruptedCheck, APlanThatCannotBeFinishedSaysWhatTheStartUpScreenSays) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    static const int n = FirstKillLeaving(Move, InTheThirdCopy);
    TestBoard board;
    WriteKillBoard(board, Move);
    ASSERT_EQ(RunOperation(board, Move, n).ExitCode, KilledExitCode);
    // The destination's data file replaced by another file of its bytes.
    const std::string dest = board.Path("DATA/DST.dir");
    std::filesystem::copy_file(dest, dest + ".new");
    std::filesystem::rename(dest + ".new", dest);
    const CommandRun run = RunVfedit(board, {"check"});
    const std::vector<std::string> lines = LinesOf(run.Out, "interrupted");
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    EXPECT_NE(lines[0].find(", and the editor's next start cannot finish it (It Can Not Be "
                            "Finished; Nothing Was Changed. Please Look At: Data File Replaced: "
                            "C:\\DATA\\DST.dir. Its Plan Stays in .vfedit-plan Until It Can Be "
                            "Finished.)."),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("it stays with the plan until the plan can be finished."),
              std::string::npos)
        << lines[1];
    const ScenarioResult started = Restart(board, 0);
    const ScreenSnapshot &screen = FirstScreen(started, InterruptedShown);
    EXPECT_NE(lines[0].find(Trimmed(RowText(screen, 17))), std::string::npos);
#endif
}

// A namesake at the target of the file being copied: the finishing takes the
// move back, and the check says so in the words of the take-back screen.
TEST(InterruptedCheck, AMoveThatItsFinishingTakesBackSaysWhatTheTakeBackScreenSays) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    static const int n = FirstKillLeaving(Move, InTheThirdCopy);
    TestBoard board;
    WriteKillBoard(board, Move);
    ASSERT_EQ(RunOperation(board, Move, n).ExitCode, KilledExitCode);
    WriteHostFile(board.Path("DRIVE_D/FILES/F3.ZIP"), "a namesake");
    const CommandRun run = RunVfedit(board, {"check"});
    const std::vector<std::string> lines = LinesOf(run.Out, "interrupted");
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    EXPECT_NE(lines[0].find(", and the editor's next start cannot finish it but takes the rest "
                            "back (It Could Not Be Finished; What Was Moved Stays Moved. Not "
                            "Moved: C:\\FILES\\F3.ZIP, D:\\FILES\\F3.ZIP Exists. 1 More Not "
                            "Moved. The Rest Was Taken Back, and Its Plan Erased.)."),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("the editor's next start erases it as it takes the move back."),
              std::string::npos)
        << lines[1];
    const std::string partial = board.Path(PartialCopy);
    // The start-up screen's take-back, each of its rows in the report.
    const ScenarioResult started = Restart(board, 0);
    const ScreenSnapshot *takeBack = nullptr;
    for (const ScreenSnapshot &s : started.Screens)
        if (Trimmed(RowText(s, 18)) == "The Rest Was Taken Back, and Its Plan Erased.")
            takeBack = &s;
    ASSERT_NE(takeBack, nullptr) << ScreenPicture(started.Last());
    for (int row = 16; row <= 18; ++row)
        EXPECT_NE(lines[0].find(Trimmed(RowText(*takeBack, row))), std::string::npos)
            << RowText(*takeBack, row);
    EXPECT_FALSE(std::filesystem::exists(partial));
#endif
}

} // namespace
