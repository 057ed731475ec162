#include "host/bounded_child.h"

#include "host/child_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

// The descriptors the child is given, moved above the standard ones first so
// that none of them is overwritten by another's dup2 (a parent started with
// its standard descriptors closed could hold the input as 0).
constexpr int FirstSpare = 10;

// What the child needs, made by the parent before it starts.
struct ChildStart {
    int Program; // opened by the parent (O_PATH): -1 when it is not there
    char *const *Argv;
    int Input, Output, Null;
    int Kept; // the KeptFile, or -1
    const ChildBounds *Bounds;
    pid_t Parent;
};

// The program and the kept file, opened by the parent, which may be root
// where the child will not be; closed again by CloseStartFiles.
void OpenStartFiles(const std::string &program, const ChildBounds &bounds, int &programFd,
                    int &keptFd) {
    programFd = open(program.c_str(), O_PATH | O_CLOEXEC);
    keptFd = bounds.KeptFile.empty() ? -1 : open(bounds.KeptFile.c_str(), O_RDONLY | O_CLOEXEC);
}

void CloseStartFiles(int programFd, int keptFd) {
    if (programFd >= 0) close(programFd);
    if (keptFd >= 0) close(keptFd);
}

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

// The user a child of a program run as root takes: nobody, as Debian fixes it.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

CHILD_START_UNINSTRUMENTED int StartChild(void *data) {
    const ChildStart &start = *static_cast<const ChildStart *>(data);
    // A session of its own has no terminal: none it could type into.
    if (setsid() < 0) _exit(126);
    // The calls themselves: glibc's would ask every thread of the parent,
    // whose memory this child shares, to change its user too.
    if (geteuid() == 0 && (syscall(SYS_setgroups, 0, nullptr) != 0 ||
                           syscall(SYS_setresgid, NoGroup, NoGroup, NoGroup) != 0 ||
                           syscall(SYS_setresuid, Nobody, Nobody, Nobody) != 0))
        _exit(126);
#ifdef __linux__
    // Set after the change of user, which clears it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != start.Parent) _exit(126);
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) _exit(126);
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
    if (start.Program < 0) _exit(127);
    const int input = fcntl(start.Input, F_DUPFD, FirstSpare);
    const int output = fcntl(start.Output, F_DUPFD, FirstSpare);
    const int null = fcntl(start.Null, F_DUPFD, FirstSpare);
    const int program = fcntl(start.Program, F_DUPFD, FirstSpare);
    const int kept = start.Kept >= 0 ? fcntl(start.Kept, F_DUPFD, FirstSpare) : -1;
    if (input < 0 || output < 0 || null < 0 || program < 0 || (start.Kept >= 0 && kept < 0))
        _exit(126);
    if (dup2(null, 0) < 0 || dup2(output, 1) < 0 || dup2(null, 2) < 0 || dup2(input, 3) < 0)
        _exit(126);
    if (kept >= 0 && dup2(kept, HelperKeptFd) < 0) _exit(126);
    // The program's own descriptor goes with its execve.
    const int programAt = kept >= 0 ? HelperKeptFd + 1 : HelperKeptFd;
    if (dup3(program, programAt, O_CLOEXEC) < 0) _exit(126);
    if (close_range(programAt + 1, UINT_MAX, 0) != 0)
        for (int fd = programAt + 1; fd < 1024; ++fd)
            close(fd);
    if (chdir("/proc/self/fdinfo") != 0) _exit(126);
    const rlim_t memory = static_cast<rlim_t>(start.Bounds->Memory);
    const rlim_t cpu = static_cast<rlim_t>(start.Bounds->CpuSeconds);
    const struct rlimit as { memory, memory }, time{cpu, cpu + 1}, nothing{0, 0};
    if (setrlimit(RLIMIT_AS, &as) != 0 || setrlimit(RLIMIT_DATA, &as) != 0 ||
        (cpu > 0 && setrlimit(RLIMIT_CPU, &time) != 0) || setrlimit(RLIMIT_FSIZE, &nothing) != 0 ||
        setrlimit(RLIMIT_CORE, &nothing) != 0)
        _exit(126);
    static char path[] = "PATH=/usr/bin:/bin";
    static char locale[] = "LC_ALL=C.UTF-8";
    char *const environment[] = {path, locale, nullptr};
    syscall(SYS_execveat, programAt, "", start.Argv, environment, AT_EMPTY_PATH);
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

// The pipe's read end, the child's, given: its output read within the
// bounds, then the child (and whatever it left behind) killed and reaped.
bool FinishChild(pid_t child, int outputFd, const ChildBounds &bounds, const ChildWait &wait,
                 std::string &output) {
    fcntl(outputFd, F_SETFL, O_NONBLOCK);
    bool endAsked = false;
    const bool whole = ReadOutput(outputFd, bounds, wait, output, endAsked);
    close(outputFd);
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

std::vector<char *> ArgvOf(std::vector<std::string> &words) {
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// The pre-started reader: the helper in its serving mode, started with the
// bounds of the first run (its memory; no CPU bound of its own), and the
// socket to it. Its children are this program's (CLONE_PARENT), so they are
// waited for, killed and reaped here as a child started here is.
struct ChildServer {
    std::string Program;
    std::uint64_t Memory = 0;
    std::string KeptFile;
    pid_t Pid = -1;
    int Socket = -1;
};
ChildServer Server;

// While a helper lives no process of this user may attach to this program
// (ptrace) or read its memory, which holds the board's files open for writing.
int DumpableBefore = -1;

void BecomeUndumpable() {
#ifdef __linux__
    if (DumpableBefore >= 0) return;
    DumpableBefore = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
    if (DumpableBefore == 1) prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

// Once no helper is left.
void BecomeDumpableAgain() {
#ifdef __linux__
    if (Server.Pid >= 0 || DumpableBefore < 0) return;
    if (DumpableBefore == 1) prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    DumpableBefore = -1;
#endif
}

// Whether the server has not exited; one that has is reaped. With SIGCHLD
// ignored between runs it may be gone unseen, which is the same.
bool ServerAlive() {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(Server.Pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_pid == 0;
}

bool StartServer(const std::string &program, const ChildBounds &runBounds) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    std::vector<std::string> words{program, ServeArgument};
    std::vector<char *> argv = ArgvOf(words);
    ChildBounds bounds;
    bounds.Memory = runBounds.Memory;
    bounds.CpuSeconds = 0;
    bounds.KeptFile = runBounds.KeptFile;
    int programFd = -1, keptFd = -1;
    OpenStartFiles(program, bounds, programFd, keptFd);
    const ChildStart start{programFd, argv.data(), ends[1], null, null, keptFd, &bounds, getpid()};
    BecomeUndumpable();
    const pid_t pid = null < 0 ? -1 : Start(start);
    CloseStartFiles(programFd, keptFd);
    close(ends[1]);
    if (null >= 0) close(null);
    if (pid < 0) {
        close(ends[0]);
        BecomeDumpableAgain();
        return false;
    }
    Server = {program, bounds.Memory, bounds.KeptFile, pid, ends[0]};
    static const bool ended = std::atexit(EndChildServer) == 0;
    (void)ended;
    return true;
}

// The request: the bounds and arguments of one run, with the upload and the
// pipe's write end passed along (SCM_RIGHTS).
bool SendRequest(const std::vector<std::string> &args, int inputFd, int outputFd,
                 const ChildBounds &bounds) {
    ServedRequest request{};
    request.Memory = bounds.Memory;
    request.CpuSeconds = std::max(1, bounds.CpuSeconds);
    std::string message(reinterpret_cast<const char *>(&request), sizeof request);
    for (const std::string &arg : args)
        message.append(arg).push_back('\0');
    if (message.size() > ServedRequestBytes) return false;
    iovec part{message.data(), message.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    cmsghdr *rights = CMSG_FIRSTHDR(&header);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(2 * sizeof(int));
    const int fds[2] = {inputFd, outputFd};
    std::memcpy(CMSG_DATA(rights), fds, sizeof fds);
    ssize_t sent;
    while ((sent = sendmsg(Server.Socket, &header, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    return sent == static_cast<ssize_t>(message.size());
}

// The served child's number, once it is this program's own child; -1 on any
// other answer, or none by the deadline.
pid_t ReceiveChild(Clock::time_point deadline) {
    for (;;) {
        pollfd ready{Server.Socket, POLLIN, 0};
        const int got = ::poll(&ready, 1, MillisecondsUntil(deadline));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return -1;
        std::int32_t pid = -1;
        const ssize_t n = recv(Server.Socket, &pid, sizeof pid, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n != sizeof pid || pid <= 0) return -1;
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
            return -1;
        return pid;
    }
}

} // namespace

bool RunBoundedChild(const std::string &program, const std::vector<std::string> &args, int inputFd,
                     const ChildBounds &bounds, const ChildWait &wait, std::string &output) {
    output.clear();
    const ChildrenKept kept;
    // Everything the child needs is made before it starts: until its execve
    // the child makes system calls only.
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv = ArgvOf(words);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    int programFd = -1, keptFd = -1;
    OpenStartFiles(program, bounds, programFd, keptFd);
    const ChildStart start{programFd, argv.data(), inputFd, pipeEnds[1],
                           null,      keptFd,      &bounds, getpid()};
    BecomeUndumpable();
    const pid_t child = null < 0 ? -1 : Start(start);
    CloseStartFiles(programFd, keptFd);
    close(pipeEnds[1]);
    if (null >= 0) close(null);
    if (child < 0) {
        close(pipeEnds[0]);
        BecomeDumpableAgain();
        return false;
    }
    // The child has its session by now: the parent goes on only after its execve.
    const bool done = FinishChild(child, pipeEnds[0], bounds, wait, output);
    BecomeDumpableAgain();
    return done;
}

bool RunServedChild(const std::string &program, const std::vector<std::string> &args, int inputFd,
                    const ChildBounds &bounds, const ChildWait &wait, std::string &output) {
    output.clear();
    const ChildrenKept kept;
    if (Server.Pid >= 0 && (Server.Program != program || Server.Memory != bounds.Memory ||
                            Server.KeptFile != bounds.KeptFile || !ServerAlive()))
        EndChildServer();
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    // A server that has gone since its last run is started anew once.
    bool sent = false;
    for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
        if (Server.Pid < 0 && !StartServer(program, bounds)) break;
        sent = SendRequest(args, inputFd, pipeEnds[1], bounds);
        if (!sent) EndChildServer();
    }
    close(pipeEnds[1]);
    const pid_t child = sent ? ReceiveChild(bounds.Deadline) : -1;
    if (child < 0) {
        // A server that does not answer as it should is not trusted again.
        if (sent) EndChildServer();
        close(pipeEnds[0]);
        return false;
    }
    return FinishChild(child, pipeEnds[0], bounds, wait, output);
}

void EndChildServer() {
    if (Server.Pid < 0) return;
    close(Server.Socket);
    // Not reaped yet, the number is still the server's.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(Server.Pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
        kill(Server.Pid, SIGKILL);
        while (waitpid(Server.Pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    Server = {};
    BecomeDumpableAgain();
}

int ChildServerProcess() {
    return Server.Pid;
}

namespace {

// The running program's directory, with its closing slash; empty when unknown.
std::string ProgramDirectory() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string dir(self, static_cast<std::size_t>(n));
    dir.erase(dir.find_last_of('/') + 1);
    return dir;
}

} // namespace

std::string FindHelperProgram(const std::string &name) {
    const std::string dir = ProgramDirectory();
    if (dir.empty()) return "";
    for (const std::string &candidate : {dir + name, dir + "../libexec/vfedit/" + name})
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    return "";
}

std::string HelperProgramPlace(const std::string &name) {
    std::string dir = ProgramDirectory();
    if (dir.size() > 1) dir.erase(dir.find_last_of('/', dir.size() - 2) + 1);
    return dir + "libexec/vfedit/" + name;
}
