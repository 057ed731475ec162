// A helper run under hard bounds, with ordinary programs of the host standing
// in for the helper: what the child is given, and that a child past a bound
// gives nothing and leaves nothing running.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/bounded_child.h"
#include "support/processes.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct ChildRun {
    bool Done = false;
    std::string Output;
    Clock::duration Took{};
};

ChildRun RunChild(const std::string &program, const std::vector<std::string> &args,
                  ChildBounds bounds = {}, int input = -1, const ChildWait &wait = {}) {
    if (bounds.Deadline == Clock::time_point{}) bounds.Deadline = Clock::now() + 3s;
    const int null = input >= 0 ? input : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ChildRun run;
    const auto start = Clock::now();
    run.Done = RunBoundedChild(program, args, null, bounds, wait, run.Output);
    run.Took = Clock::now() - start;
    if (input < 0) ::close(null);
    return run;
}

TEST(BoundedChild, GivesTheChildNothingButItsInputAPipeAndItsLimits) {
    TempDir temp;
    const std::string input = temp.Path + "/INPUT.ZIP";
    std::ofstream(input) << "the upload";
    const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // A descriptor left open without close-on-exec must not reach the child.
    const int stray = ::open("/dev/null", O_RDONLY);
    struct Case {
        const char *Why;
        std::string Program;
        std::vector<std::string> Args;
        std::string Output;
    } cases[] = {
        {"descriptor 3 is the input", "/usr/bin/cat", {"/dev/fd/3"}, "the upload"},
        {"standard input is /dev/null", "/usr/bin/readlink", {"/proc/self/fd/0"}, "/dev/null\n"},
        {"standard error is /dev/null", "/usr/bin/readlink", {"/proc/self/fd/2"}, "/dev/null\n"},
        {"only 0 to 3 are open (ls opens one of its own)",
         "/usr/bin/ls",
         {"/proc/self/fd"},
         "0\n1\n2\n3\n4\n"},
        {"the environment is PATH and LC_ALL",
         "/usr/bin/env",
         {},
         "PATH=/usr/bin:/bin\nLC_ALL=C.UTF-8\n"},
    };
    for (const Case &c : cases) {
        const ChildRun run = RunChild(c.Program, c.Args, {}, fd);
        EXPECT_TRUE(run.Done) << c.Why;
        EXPECT_EQ(run.Output, c.Output) << c.Why;
    }
    const ChildRun limits =
        RunChild("/usr/bin/prlimit", {"--noheadings", "--raw", "--output=RESOURCE,SOFT,HARD"},
                 {.Memory = std::uint64_t(200) << 20, .CpuSeconds = 2}, fd);
    EXPECT_TRUE(limits.Done);
    for (const char *line : {"AS 209715200 209715200\n", "CPU 2 3\n", "FSIZE 0 0\n", "CORE 0 0\n"})
        EXPECT_NE(limits.Output.find(line), std::string::npos) << line << limits.Output;
    const ChildRun place = RunChild("/usr/bin/pwd", {"-P"});
    EXPECT_TRUE(place.Done);
    EXPECT_TRUE(place.Output.ends_with("/fdinfo\n")) << place.Output;
    // Nothing can be made where it stands, and no file can grow, even where
    // its user may make one.
    EXPECT_FALSE(RunChild("/usr/bin/mkdir", {"made-here"}).Done);
    std::filesystem::permissions(temp.Path, std::filesystem::perms::all);
    const std::string grown = temp.Path + "/GROWN";
    EXPECT_FALSE(RunChild("/usr/bin/cp", {"/dev/fd/3", grown}, {}, fd).Done);
    EXPECT_EQ(std::filesystem::file_size(grown), 0u);
    ::close(stray);
    ::close(fd);
}

// The fields of /proc/PID/stat behind the command's name, from its state on.
std::vector<std::string> StatFields(const std::string &stat) {
    std::vector<std::string> fields;
    std::istringstream rest(stat.substr(stat.rfind(')') + 1));
    for (std::string field; rest >> field;)
        fields.push_back(field);
    return fields;
}

TEST(BoundedChild, TheChildHasNoTerminalNoNewPrivilegesAndNotRootAndThisProgramNoTracer) {
    const ChildRun stat = RunChild("/usr/bin/cat", {"/proc/self/stat"});
    ASSERT_TRUE(stat.Done);
    const std::vector<std::string> fields = StatFields(stat.Output);
    ASSERT_GT(fields.size(), 5u) << stat.Output;
    const std::string pid = stat.Output.substr(0, stat.Output.find(' '));
    EXPECT_EQ(fields[2], pid) << "a group of its own: " << stat.Output;
    EXPECT_EQ(fields[3], pid) << "a session of its own: " << stat.Output;
    EXPECT_EQ(fields[4], "0") << "a controlling terminal: " << stat.Output;

    const ChildRun status =
        RunChild("/usr/bin/grep", {"-E", "^(Uid|Gid|Groups|NoNewPrivs):", "/proc/self/status"});
    ASSERT_TRUE(status.Done);
    const std::string uid = std::to_string(geteuid() == 0 ? 65534 : geteuid());
    const std::string gid = std::to_string(geteuid() == 0 ? 65534 : getegid());
    EXPECT_NE(status.Output.find("Uid:\t" + uid + "\t" + uid + "\t" + uid + "\t" + uid + "\n"),
              std::string::npos)
        << status.Output;
    EXPECT_NE(status.Output.find("Gid:\t" + gid + "\t" + gid), std::string::npos) << status.Output;
    if (geteuid() == 0) {
        EXPECT_NE(status.Output.find("Groups:\t \n"), std::string::npos) << status.Output;
    }
    EXPECT_NE(status.Output.find("NoNewPrivs:\t1\n"), std::string::npos) << status.Output;

    // Not to be attached to while the child lives; as before once it is gone.
    ASSERT_EQ(prctl(PR_GET_DUMPABLE), 1);
    int during = -1;
    ChildWait wait;
    wait.Wait = [&](int fd, int ms) {
        during = prctl(PR_GET_DUMPABLE);
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, ms);
        return false;
    };
    EXPECT_TRUE(RunChild("/usr/bin/true", {}, {}, -1, wait).Done);
    EXPECT_EQ(during, 0);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 1);
}

TEST(BoundedChild, AChildPastABoundGivesNothingAndLeavesNothingRunning) {
    const std::string marker = "31.4159" + std::to_string(::getpid());
    struct Case {
        const char *Why;
        std::string Program;
        std::vector<std::string> Args;
        ChildBounds Bounds;
    } cases[] = {
        {"past the deadline", "/usr/bin/sleep", {marker}, {.Deadline = Clock::now()}},
        {"past the deadline, with a child of its own",
         "/usr/bin/timeout",
         {"60", "/usr/bin/sleep", marker},
         {}},
        {"more output than the bound", "/usr/bin/head", {"-c", "65537", "/dev/zero"}, {}},
        {"more memory than the bound", "/usr/bin/tail", {"-c", "300000000", "/dev/zero"}, {}},
        {"more CPU time than the bound", "/usr/bin/sha256sum", {"/dev/zero"}, {.CpuSeconds = 1}},
        {"a failure", "/usr/bin/false", {}, {}},
        {"no such program", "/nonexistent/program", {}, {}},
    };
    for (Case &c : cases) {
        const auto deadline = Clock::now() + 1500ms;
        if (c.Bounds.Deadline == Clock::time_point{} || c.Bounds.Deadline > deadline)
            c.Bounds.Deadline = deadline;
        const ChildRun run = RunChild(c.Program, c.Args, c.Bounds);
        EXPECT_FALSE(run.Done) << c.Why;
        EXPECT_EQ(run.Output, "") << c.Why;
        EXPECT_LT(run.Took, 1500ms + 500ms) << c.Why;
        // A killed grandchild may still be listed a moment after the run returns.
        EXPECT_EQ(ProcessesLeftWith(marker, 2s), 0) << c.Why;
    }
    const ChildRun exact = RunChild("/usr/bin/head", {"-c", "65536", "/dev/zero"});
    EXPECT_TRUE(exact.Done);
    EXPECT_EQ(exact.Output.size(), 65536u);
}

// A program started with SIGCHLD ignored still learns how its child ended.
TEST(BoundedChild, AChildsEndIsSeenWhenSigchldIsIgnored) {
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(sigaction(SIGCHLD, &ignore, &before), 0);
    const ChildRun done = RunChild("/usr/bin/echo", {"done"});
    const ChildRun failed = RunChild("/usr/bin/false", {});
    struct sigaction after {};
    sigaction(SIGCHLD, &before, &after);
    EXPECT_TRUE(done.Done);
    EXPECT_EQ(done.Output, "done\n");
    EXPECT_FALSE(failed.Done);
    EXPECT_EQ(after.sa_handler, SIG_IGN) << "the caller's disposition is given back";
}

// The wait of a caller with a screen: an end it asks for kills the child and
// is carried out once the child is reaped.
TEST(BoundedChild, AnEndAskedForDuringTheWaitKillsTheChildFirst) {
    const std::string marker = "27.1828" + std::to_string(::getpid());
    int waits = 0, runningAtEnd = -1;
    ChildWait wait;
    wait.Wait = [&](int, int ms) {
        ::usleep(static_cast<useconds_t>(std::min(ms, 20)) * 1000);
        return ++waits == 5;
    };
    wait.End = [&] { runningAtEnd = ProcessesWith(marker); };
    const ChildRun run = RunChild("/usr/bin/sleep", {marker}, {}, -1, wait);
    EXPECT_FALSE(run.Done);
    EXPECT_EQ(waits, 5);
    EXPECT_EQ(runningAtEnd, 0);
    EXPECT_LT(run.Took, 1s);
}

// Run as root, a helper gives up root, yet one kept where only root may go
// (a build tree below a folder of mode 0700) still starts, and still reads
// its kept file there, as descriptor 4.
TEST(BoundedChild, AHelperOnlyRootMayReachStartsAndReadsItsKeptFile) {
    if (geteuid() != 0) GTEST_SKIP() << "not run as root: every helper it may start it can reach";
    TempDir temp; // mode 0700, root's
    ASSERT_EQ(std::filesystem::status(temp.Path).permissions() &
                  std::filesystem::perms::others_exec,
              std::filesystem::perms::none);
    const std::string helper = temp.Path + "/cat";
    std::filesystem::copy_file("/usr/bin/cat", helper);
    std::ofstream(temp.Path + "/KEPT.CONF") << "kept for the helper";
    ChildBounds bounds;
    bounds.KeptFile = temp.Path + "/KEPT.CONF";
    const ChildRun run = RunChild(helper, {"/dev/fd/4"}, bounds);
    EXPECT_TRUE(run.Done);
    EXPECT_EQ(run.Output, "kept for the helper");
    // Given up: it is nobody, whose own open of the file by its name fails.
    EXPECT_FALSE(RunChild(helper, {bounds.KeptFile}).Done);
}

} // namespace
