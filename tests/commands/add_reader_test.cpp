// vfedit add run as cron runs it, the built program: its descriptions come
// from the pre-started reader, and nothing of the reader outlives the run.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "commands/upload_board.h"
#include "support/processes.h"

namespace {

TEST(AddReader, DescribesEveryUploadAndLeavesNoProcessBehind) {
    // Whatever the run leaves behind comes to this process, to be seen.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    UploadBoard board;
    const CommandRun run = RunVfedit(board, {"add", "--conference", "1", "--area", "1"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("DIZ.ZIP, 374 bytes: Doom v1.9 shareware id Software\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("NODIZ.ZIP, 191 bytes: (no description)\n"), std::string::npos)
        << run.Out;
    EXPECT_EQ(ChildProcesses(getpid()), std::vector<int>{}) << "a reader's process is left";
}

} // namespace
