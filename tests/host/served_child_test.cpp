// Runs made by a pre-started helper (tests/dos/served_probe): each child is
// given what a started child is given and held to the same bounds, a child
// past a bound or a server that has gone spoils only its own run, and nothing
// is left running once the server is ended.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/bounded_child.h"
#include "support/processes.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string Probe = SERVED_PROBE_BINARY;

struct ServedRun {
    bool Done = false;
    std::string Output;
    Clock::duration Took{};
};

class ServedChild : public ::testing::Test {
  protected:
    void SetUp() override {
        // What a child leaves behind comes to this process, to be seen.
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        const std::string input = Temp.Path + "/INPUT.ZIP";
        std::ofstream(input) << "the upload";
        Input = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(Input, 0);
    }
    void TearDown() override {
        EndChildServer();
        ::close(Input);
    }

    ServedRun Run(const std::string &what, ChildBounds bounds = {}) {
        if (bounds.Deadline == Clock::time_point{}) bounds.Deadline = Clock::now() + 2s;
        ServedRun run;
        const auto start = Clock::now();
        run.Done = RunServedChild(Probe, {what}, Input, bounds, {}, run.Output);
        run.Took = Clock::now() - start;
        return run;
    }

    TempDir Temp;
    int Input = -1;
};

TEST_F(ServedChild, GetsWhatAStartedChildGets) {
    // A descriptor left open without close-on-exec must not reach the child.
    const int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);
    ChildBounds bounds;
    bounds.Memory = std::uint64_t(200) << 20;
    bounds.CpuSeconds = 2;
    const ServedRun run = Run("describe", bounds);
    ::close(stray);
    ASSERT_TRUE(run.Done) << run.Output;
    const std::string as = std::to_string(std::uint64_t(200) << 20);
    EXPECT_EQ(run.Output, "fds 0 1 2 3\n"
                          "0 /dev/null\n"
                          "2 /dev/null\n"
                          "3 the upload\n"
                          "cwd /proc/self/fdinfo\n"
                          "env PATH=/usr/bin:/bin LC_ALL=C.UTF-8\n"
                          "as " +
                              as + "/" + as + " data " + as + "/" + as +
                              " cpu 2/3 fsize 0/0 core 0/0\n"
                              "own group yes\n"
                              "mkdir refused\n");
}

TEST_F(ServedChild, AChildPastABoundGivesNothingAndTheNextRunWorks) {
    struct Case {
        const char *Why;
        const char *What;
        ChildBounds Bounds;
        Clock::duration Time;
    } cases[] = {
        {"past the deadline", "sleep", {}, 500ms},
        {"past the deadline, a grandchild left", "orphan", {}, 500ms},
        {"more output than the bound", "flood", {}, 2s},
        {"more memory than the bound", "allocate", {.Memory = std::uint64_t(256) << 20}, 2s},
        {"more CPU time than the bound", "spin", {.CpuSeconds = 1}, 2s},
        {"a failure", "fail", {}, 2s},
    };
    for (Case &c : cases) {
        c.Bounds.Deadline = Clock::now() + c.Time;
        const ServedRun run = Run(c.What, c.Bounds);
        EXPECT_FALSE(run.Done) << c.Why;
        EXPECT_EQ(run.Output, "") << c.Why;
        EXPECT_LT(run.Took, c.Time + 500ms) << c.Why;
        const int server = ChildServerProcess();
        EXPECT_EQ(ChildProcessesLeft(getpid(), {server}, 5s), std::vector<int>{server})
            << c.Why << ": a child is left";
        const ServedRun next = Run("echo");
        EXPECT_TRUE(next.Done) << c.Why;
        EXPECT_EQ(next.Output, "the upload") << c.Why;
        EXPECT_EQ(ChildServerProcess(), server) << c.Why << ": the server was started anew";
    }
}

TEST_F(ServedChild, AServerGoneIsStartedAnewAndEndedLeavesNothing) {
    ASSERT_TRUE(Run("echo").Done);
    const int first = ChildServerProcess();
    ASSERT_GT(first, 0);
    // Killed between runs: the next run starts another.
    ASSERT_EQ(kill(first, SIGKILL), 0);
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(first), &info, WEXITED | WNOWAIT), 0);
    const ServedRun again = Run("echo");
    EXPECT_TRUE(again.Done);
    EXPECT_EQ(again.Output, "the upload");
    EXPECT_NE(ChildServerProcess(), first);
    EXPECT_GT(ChildServerProcess(), 0);
    // Killed while its child runs: the child is this process's own, and its
    // run ends within its deadline all the same.
    ChildBounds bounds;
    bounds.Deadline = Clock::now() + 500ms;
    const int second = ChildServerProcess();
    std::thread killer([second] {
        // Once the server has started the run's child.
        for (int k = 0; k < 500 && ChildProcesses(second, false).empty(); ++k)
            std::this_thread::sleep_for(10ms);
        kill(second, SIGKILL);
    });
    const ServedRun cut = Run("sleep", bounds);
    killer.join();
    EXPECT_FALSE(cut.Done);
    EXPECT_LT(cut.Took, 1s);
    EXPECT_TRUE(Run("echo").Done);
    EXPECT_NE(ChildServerProcess(), second);
    // One that does not answer (stopped) gives nothing by the deadline and
    // is ended; the next reading has another.
    const int stopped = ChildServerProcess();
    ASSERT_EQ(kill(stopped, SIGSTOP), 0);
    ChildBounds soon;
    soon.Deadline = Clock::now() + 300ms;
    const ServedRun unanswered = Run("echo", soon);
    EXPECT_FALSE(unanswered.Done);
    EXPECT_LT(unanswered.Took, 800ms);
    EXPECT_EQ(ChildServerProcess(), -1);
    EXPECT_EQ(ChildProcesses(getpid(), false), std::vector<int>{}) << "the stopped server is left";
    EXPECT_TRUE(Run("echo").Done);
    // Ended, nothing of it is left: no child, no zombie.
    const int last = ChildServerProcess();
    EndChildServer();
    EXPECT_EQ(ChildServerProcess(), -1);
    EXPECT_EQ(ChildProcesses(getpid(), false), std::vector<int>{});
    EXPECT_EQ(kill(last, 0), -1) << "the server is not reaped";
    EXPECT_TRUE(Run("echo").Done) << "a server is started again after its end";
}

} // namespace
