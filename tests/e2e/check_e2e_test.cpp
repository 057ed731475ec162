// vfedit check beside the built editor in tmux: while an editor has a file
// list open its swap file is in use, and no finding; once the editor is
// killed (SIGKILL, so nothing is cleaned up) the swap file it left is one.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "support/run_command.h"
#include "support/test_board.h"

namespace {

bool Killed(const PaneScreen &s) {
    std::string whole;
    for (int row = 1; row <= static_cast<int>(s.Rows.size()); ++row)
        whole += s.TextAt(1, row, 80);
    return whole.find(std::string(ExitStatusMark) + "137") != std::string::npos;
}

TEST(CheckE2E, ARunningEditorsSwapFileIsNoFindingAndAKilledEditorsIs) {
    TestBoard board;
    board.WriteAreas(1, {MakeArea("Files", "C:\\FILES\\", "C:\\DATA\\FILES")});
    board.WriteEntries("DATA/FILES.dir", {PlainEntry("ONE.ZIP", 10), PlainEntry("TWO.ZIP", 20)});
    board.WriteFile("FILES/ONE.ZIP", 10);
    board.WriteFile("FILES/TWO.ZIP", 20);
    ASSERT_EQ(RunVfedit(board, {"check"}).Status, 0);

    TmuxSession tmux;
    PaneScreen screen;
    ASSERT_TRUE(tmux.Start(board.Dir.Path, {VfeditBinary()})) << tmux.Problem;
    ASSERT_TRUE(tmux.WaitForText("Choose Conference", screen)) << screen.Picture();
    ASSERT_TRUE(tmux.SendKeys({"1"}) && tmux.WaitForText("Area Description", screen));
    ASSERT_TRUE(tmux.SendKeys({"Enter"}) && tmux.WaitForText("Total Files:    2", screen))
        << screen.Picture();
    ASSERT_TRUE(board.Exists("filer.vxa"));

    const CommandRun open = RunVfedit(board, {"check"});
    EXPECT_EQ(open.Status, 0) << open.Out;
    EXPECT_EQ(open.Out.find("swap-file:"), std::string::npos) << open.Out;

    int pid = 0;
    ASSERT_TRUE(tmux.ProgramPid(pid)) << tmux.Problem;
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_TRUE(tmux.WaitForScreen(Killed, screen)) << screen.Picture();
    ASSERT_TRUE(board.Exists("filer.vxa"));

    const CommandRun left = RunVfedit(board, {"check"});
    EXPECT_EQ(left.Status, 1);
    EXPECT_EQ(left.Out.rfind("Board directory\n"
                             "  swap-file: The swap file filer.vxa is left over from an editor "
                             "that ended without cleaning up; it can be erased.\n",
                             0),
              0u)
        << left.Out;
}

} // namespace
