#include "dos/bounded_child.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

// The descriptors the child is given, moved above the standard ones first so
// that none of them is overwritten by another's dup2 (a parent started with
// its standard descriptors closed could hold the input as 0).
constexpr int FirstSpare = 10;

// What the child needs, made by the parent before it starts.
struct ChildStart {
    const char *Program;
    char *const *Argv;
    int Input, Output, Null;
    const ChildBounds *Bounds;
    pid_t Parent;
};

// The child shares the parent's memory until its execve (as posix_spawn does
// it), so that its start costs nothing of the parent's size; the parent waits
// meanwhile. It runs on a stack of its own, calls system calls only, and is
// left out of the address sanitizer, whose marks on the stack's shadow would
// stay behind in the parent's memory.
alignas(64) char ChildStack[64 * 1024];

// The fuzzer's coverage calls, too, stay out of it.
#if defined(__has_attribute) && __has_attribute(no_sanitize_coverage)
#define CHILD_START_UNINSTRUMENTED __attribute__((no_sanitize_address, no_sanitize_coverage))
#else
#define CHILD_START_UNINSTRUMENTED __attribute__((no_sanitize_address))
#endif

CHILD_START_UNINSTRUMENTED int StartChild(void *data) {
    const ChildStart &start = *static_cast<const ChildStart *>(data);
    setpgid(0, 0);
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != start.Parent) _exit(126);
#endif
    // The parent's handlers are its own code: none may run here. Every signal
    // is blocked until they are gone, and one ignored (SIGXFSZ) is let act.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_DFL)
            sigaction(signal, &plain, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int input = fcntl(start.Input, F_DUPFD, FirstSpare);
    const int output = fcntl(start.Output, F_DUPFD, FirstSpare);
    const int null = fcntl(start.Null, F_DUPFD, FirstSpare);
    if (input < 0 || output < 0 || null < 0) _exit(126);
    if (dup2(null, 0) < 0 || dup2(output, 1) < 0 || dup2(null, 2) < 0 || dup2(input, 3) < 0)
        _exit(126);
    if (close_range(4, UINT_MAX, 0) != 0)
        for (int fd = 4; fd < 1024; ++fd)
            close(fd);
    if (chdir("/proc/self/fdinfo") != 0) _exit(126);
    const rlim_t memory = static_cast<rlim_t>(start.Bounds->Memory);
    const rlim_t cpu = static_cast<rlim_t>(std::max(1, start.Bounds->CpuSeconds));
    const struct rlimit as { memory, memory }, time{cpu, cpu + 1}, nothing{0, 0};
    if (setrlimit(RLIMIT_AS, &as) != 0 || setrlimit(RLIMIT_DATA, &as) != 0 ||
        setrlimit(RLIMIT_CPU, &time) != 0 || setrlimit(RLIMIT_FSIZE, &nothing) != 0 ||
        setrlimit(RLIMIT_CORE, &nothing) != 0)
        _exit(126);
    static char path[] = "PATH=/usr/bin:/bin";
    static char locale[] = "LC_ALL=C.UTF-8";
    char *const environment[] = {path, locale, nullptr};
    execve(start.Program, start.Argv, environment);
    _exit(127);
}

// The child started, or -1. Every signal is blocked in the parent across the
// start, so that none reaches the child before its handlers are plain.
pid_t Start(const ChildStart &start) {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_SETMASK, &all, &before);
    const pid_t child = clone(StartChild, ChildStack + sizeof ChildStack,
                              CLONE_VM | CLONE_VFORK | SIGCHLD, const_cast<ChildStart *>(&start));
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return child;
}

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}

bool WaitReadable(const ChildWait &wait, int fd, int ms, bool &endAsked) {
    if (wait.Wait) {
        endAsked = wait.Wait(fd, ms);
        return !endAsked;
    }
    pollfd ready{fd, POLLIN, 0};
    ::poll(&ready, 1, ms);
    return true;
}

// Reads the pipe until its end (true), the deadline, more than the bound, or
// an end asked for through the wait (false, endAsked set).
bool ReadOutput(int fd, const ChildBounds &bounds, const ChildWait &wait, std::string &output,
                bool &endAsked) {
    char block[16 * 1024];
    for (;;) {
        const int ms = MillisecondsUntil(bounds.Deadline);
        if (ms == 0) return false;
        if (!WaitReadable(wait, fd, ms, endAsked)) return false;
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return false;
        }
        if (output.size() + static_cast<std::size_t>(n) > bounds.OutputBytes) return false;
        output.append(block, static_cast<std::size_t>(n));
    }
}

// Whether the child has exited by the deadline. It is not reaped yet, so its
// number (and that of its group) cannot be taken by another process before
// the group is killed. Where the host gives a descriptor of the process, the
// wait sleeps on it; else it looks every millisecond.
bool AwaitExit(pid_t child, Clock::time_point deadline) {
#ifdef SYS_pidfd_open
    const int process = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
#else
    const int process = -1;
#endif
    bool exited = false;
    for (;;) {
        siginfo_t info{};
        const int got = waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
        if (got == 0 && info.si_pid == child) {
            exited = true;
            break;
        }
        if ((got < 0 && errno != EINTR) || Clock::now() >= deadline) break;
        if (process >= 0) {
            pollfd ended{process, POLLIN, 0};
            ::poll(&ended, 1, MillisecondsUntil(deadline));
        } else {
            const timespec pause{0, 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
    if (process >= 0) close(process);
    return exited;
}

// SIGCHLD ignored (as a program may be started) would reap the child unseen,
// and its exit status with it: for the run it is taken as the default.
struct ChildrenKept {
    struct sigaction Before {};
    bool Changed = false;
    ChildrenKept() {
        if (sigaction(SIGCHLD, nullptr, &Before) != 0 || Before.sa_handler != SIG_IGN) return;
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        Changed = sigaction(SIGCHLD, &plain, nullptr) == 0;
    }
    ~ChildrenKept() {
        if (Changed) sigaction(SIGCHLD, &Before, nullptr);
    }
};

} // namespace

bool RunBoundedChild(const std::string &program, const std::vector<std::string> &args, int inputFd,
                     const ChildBounds &bounds, const ChildWait &wait, std::string &output) {
    output.clear();
    const ChildrenKept kept;
    // Everything the child needs is made before it starts: until its execve
    // the child makes system calls only.
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    const ChildStart start{program.c_str(), argv.data(), inputFd, pipeEnds[1], null,
                           &bounds,         getpid()};
    const pid_t child = null < 0 ? -1 : Start(start);
    close(pipeEnds[1]);
    if (null >= 0) close(null);
    if (child < 0) {
        close(pipeEnds[0]);
        return false;
    }
    // The child has its group by now: the parent goes on only after its execve.
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    bool endAsked = false;
    const bool whole = ReadOutput(pipeEnds[0], bounds, wait, output, endAsked);
    close(pipeEnds[0]);
    const bool exited = whole && AwaitExit(child, bounds.Deadline);
    // The child, when it has not exited, and whatever it started and left behind.
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (endAsked && wait.End) wait.End();
    const bool done = exited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!done) output.clear();
    return done;
}

std::string FindHelperProgram(const std::string &name) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string dir(self, static_cast<std::size_t>(n));
    dir.erase(dir.find_last_of('/') + 1);
    for (const std::string &candidate : {dir + name, dir + "../libexec/vfedit/" + name})
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    return "";
}
