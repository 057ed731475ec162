// vfedit add run as cron runs it, the built program: its descriptions come
// from the pre-started reader, and nothing of the reader outlives the run.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/upload_board.h"

namespace {

// This process's children, ended or not (their numbers), read from /proc.
std::vector<int> OwnChildren() {
    std::vector<int> children;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int parent = 0;
        if (rest >> state >> parent && parent == getpid())
            children.push_back(std::stoi(entry.path().filename()));
    }
    return children;
}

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
    EXPECT_EQ(OwnChildren(), std::vector<int>{}) << "a reader's process is left";
}

} // namespace
