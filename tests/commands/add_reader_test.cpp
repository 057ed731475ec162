// vfedit add run as cron runs it, the built program: its descriptions come
// from the pre-started reader, and nothing of the reader outlives the run.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/upload_board.h"
#include "describe/describe.h"
#include "support/processes.h"
#include "support/seam_skip.h"
#include "support/temp_dir.h"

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

// A program copied away from its reader says once where it looked for it,
// and the lists still describe what they list.
TEST(AddReader, WithoutItsReaderOneLineNamesWhereItWasLookedFor) {
    UploadBoard board;
    TempDir elsewhere;
    ASSERT_EQ(::mkdir((elsewhere / "bin").c_str(), 0755), 0);
    std::filesystem::copy_file(VfeditBinary(), elsewhere / "bin/vfedit");
    CommandRun run;
    ASSERT_TRUE(RunCommand({elsewhere / "bin/vfedit", "add", "--conference", "1", "--area", "1"},
                           board.Dir.Path, run.Status, run.Out, run.Err));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "vfedit add: the description reader " + elsewhere.Path +
                           "/libexec/vfedit/vfedit-describe is missing, so no archive is read "
                           "for its description\n");
    EXPECT_NE(run.Out.find("DIZ.ZIP, 374 bytes: (no description)\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("LISTED.TXT, 6 bytes: A text from the list\n"), std::string::npos)
        << run.Out;
}

// Without The Unarchiver the ARJ, ARC and ZOO uploads (told by their first
// bytes) are entered with what the lists say of them, one line says why,
// and every other archive is described as ever.
TEST(AddReader, WithoutTheUnarchiverOneLineSaysSoAndTheRestIsDescribed) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    UploadBoard board;
    const std::string tail(60, 'x');
    ASSERT_TRUE(
        WriteHostFile(board.Path("FILES/NEW/UP.ARJ"), std::string("\x60\xEA\x2A\x00", 4) + tail));
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/NEW/UP.ARC"), std::string("\x1A\x08", 2) + tail));
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/NEW/UP.ZOO"),
                              std::string(20, 'Z') + std::string("\xDC\xA7\xC4\xFD", 4) + tail));
    QuietUploads(board, "FILES");
    AddOptions options;
    options.Conference = 1;
    options.Area = 1;
    const std::string nowhere = board.Path("no-unarchiver");
    const CommandRun run =
        RunAdd(board, options, nullptr, [nowhere] { LookForUnarchiverBelow(nowhere); });
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "vfedit add: ARJ, ARC and ZOO archives need The Unarchiver to be read for "
                       "their descriptions: apt-get install unar\n");
    for (const char *line :
         {"UP.ARJ, 64 bytes: (no description)\n", "UP.ARC, 62 bytes: (no description)\n",
          "UP.ZOO, 84 bytes: (no description)\n",
          "DIZ.ZIP, 374 bytes: Doom v1.9 shareware id Software\n",
          "LISTED.TXT, 6 bytes: A text from the list\n"})
        EXPECT_NE(run.Out.find(line), std::string::npos) << line << run.Out;
#endif
}

} // namespace
