// The commands writing to a pipe whose reader goes after the first line, as
// `vfedit add | head -1` does: each ends with status 2 and the reason, and
// add leaves the area it was appending whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "commands/upload_board.h"
#include "support/run_command.h"

namespace {

constexpr int Uploads = 5000;

// The built vfedit in the board, its standard output read up to its first
// line end and then closed; its status and standard error.
CommandRun RunReadOneLine(const TestBoard &board, std::vector<std::string> args) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return {};
    args.insert(args.begin(), VfeditBinary());
    const pid_t pid = fork();
    if (pid == 0) {
        const int input = open("/dev/null", O_RDONLY);
        if (input < 0 || dup2(input, 0) < 0 || dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0 ||
            chdir(board.Dir.Path.c_str()) != 0)
            _exit(127);
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    CommandRun run;
    for (char c = 0; c != '\n' && read(out[0], &c, 1) == 1;)
        run.Out += c;
    close(out[0]);
    run.Err = ReadAndClose(err[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return run;
}

TEST(ClosedPipe, EachCommandEndsWithStatusTwoAndAddsAWholeAreaOrNone) {
    TestBoard board;
    board.WriteAreas(1, {MakeArea("Uploads", "C:\\FILES\\UP\\", "C:\\DATA\\UP"),
                         MakeArea("Later", "C:\\FILES\\LATER\\", "C:\\DATA\\LATER")});
    board.WriteEntries("DATA/UP.dir", {});
    board.WriteEntries("DATA/LATER.dir", {});
    for (int n = 1; n <= Uploads; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "FILES/UP/U%06d.ZIP", n);
        board.WriteFile(name, 1);
    }
    board.WriteFile("FILES/LATER/L.ZIP", 1);
    QuietUploads(board, "FILES");
    const std::string broken = ": cannot write the report: Broken pipe\n";

    // 5000 unlisted files, one line each.
    const CommandRun check = RunReadOneLine(board, {"check"});
    EXPECT_EQ(check.Status, 2) << check.Err;
    EXPECT_EQ(check.Err, "vfedit check" + broken);

    const CommandRun add = RunReadOneLine(board, {"add", "--no-describe"});
    EXPECT_EQ(add.Status, 2) << add.Err;
    EXPECT_EQ(add.Err, "vfedit add" + broken);
    EXPECT_EQ(add.Out, "added: conference 1, area 1 (Uploads): U000001.ZIP, 1 byte: (no "
                       "description)\n");
    EXPECT_EQ(board.ReadEntries("DATA/UP.dir").size(), static_cast<std::size_t>(Uploads));
    EXPECT_EQ(board.ReadBytes("DATA/LATER.dir"), "");

    const CommandRun list = RunReadOneLine(board, {"list"});
    EXPECT_EQ(list.Status, 2) << list.Err;
    EXPECT_EQ(list.Err, "vfedit list" + broken);
}

} // namespace
