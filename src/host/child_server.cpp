#include "host/child_server.h"

#include "host/child_box.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

constexpr int InputFd = 3;

// The first descriptor a served child closes: behind the kept file, when the
// server was started with one.
int FirstClosed = InputFd + 1;

struct Request {
    ServedRequest Bounds{};
    std::vector<std::string> Args;
    int Input = -1, Output = -1;
};

// One request; false on a malformed one (its descriptors closed) or at the
// socket's end (ended set).
bool ReceiveRequest(int socket, Request &request, bool &ended) {
    char message[ServedRequestBytes];
    iovec part{message, sizeof message};
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))];
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t n;
    while ((n = recvmsg(socket, &header, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
    }
    ended = n <= 0;
    std::vector<int> fds;
    for (cmsghdr *c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (std::size_t k = 0; k < count; ++k) {
                int fd;
                std::memcpy(&fd, CMSG_DATA(c) + k * sizeof(int), sizeof fd);
                fds.push_back(fd);
            }
        }
    const bool whole =
        !ended && fds.size() == 2 && !(header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) &&
        static_cast<std::size_t>(n) >= sizeof(ServedRequest) && message[n - 1] == '\0';
    if (!whole) {
        for (const int fd : fds)
            close(fd);
        return false;
    }
    std::memcpy(&request.Bounds, message, sizeof(ServedRequest));
    request.Args.clear();
    for (std::size_t at = sizeof(ServedRequest); at < static_cast<std::size_t>(n);) {
        request.Args.emplace_back(message + at);
        at += request.Args.back().size() + 1;
    }
    request.Input = fds[0];
    request.Output = fds[1];
    return request.Bounds.Memory > 0 && request.Bounds.CpuSeconds > 0;
}

// The child: bounded as a started child is (bounded_child.cpp), boxed, then
// the run.
[[noreturn]] void RunChild(const Request &request, pid_t parent, const ReadingBox &box,
                           int (*run)(const std::vector<std::string> &)) {
    if (setsid() < 0) _exit(126);
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(126);
#endif
    // The server's descriptors 0-3 are /dev/null, /dev/null, /dev/null and its
    // socket; those received are above them.
    if (dup2(request.Output, 1) < 0 || dup2(request.Input, InputFd) < 0) _exit(126);
    if (close_range(FirstClosed, UINT_MAX, 0) != 0)
        for (int fd = FirstClosed; fd < 1024; ++fd)
            close(fd);
    if (chdir("/proc/self/fdinfo") != 0) _exit(126);
    const rlim_t memory = static_cast<rlim_t>(request.Bounds.Memory);
    const rlim_t cpu = static_cast<rlim_t>(request.Bounds.CpuSeconds);
    const struct rlimit as { memory, memory }, time{cpu, cpu + 1}, nothing{0, 0};
    if (setrlimit(RLIMIT_AS, &as) != 0 || setrlimit(RLIMIT_DATA, &as) != 0 ||
        setrlimit(RLIMIT_CPU, &time) != 0 || setrlimit(RLIMIT_FSIZE, &nothing) != 0 ||
        setrlimit(RLIMIT_CORE, &nothing) != 0 || !EnterReadingBox(box, InputFd))
        _exit(126);
    _exit(run(request.Args));
}

} // namespace

int ServeChildren(int socket, int (*run)(const std::vector<std::string> &args),
                  const std::vector<std::string> &readable) {
    // The children are the parent's: a parent that has gone leaves nothing
    // to serve.
    const pid_t parent = getppid();
    // Asked before anything here opens a descriptor of its own.
    if (fcntl(HelperKeptFd, F_GETFD) >= 0) FirstClosed = HelperKeptFd + 1;
    ReadingBox box;
    if (!MakeReadingBox(readable, box) || !EnterServerBox()) return 1;
    for (;;) {
        Request request;
        bool ended = false;
        if (!ReceiveRequest(socket, request, ended)) {
            if (ended) return 0;
            const std::int32_t none = -1;
            if (send(socket, &none, sizeof none, MSG_NOSIGNAL) != sizeof none) return 1;
            continue;
        }
        // As fork, with the server's parent for the child's.
        const long child =
            syscall(SYS_clone, CLONE_PARENT | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
        if (child == 0) RunChild(request, parent, box, run);
        close(request.Input);
        close(request.Output);
        const std::int32_t answer = child > 0 ? static_cast<std::int32_t>(child) : -1;
        if (send(socket, &answer, sizeof answer, MSG_NOSIGNAL) != sizeof answer) return 1;
    }
}

int RunBoxed(int (*run)(const std::vector<std::string> &args), const std::vector<std::string> &args,
             const std::vector<std::string> &readable) {
    ReadingBox box;
    if (!MakeReadingBox(readable, box) || !EnterReadingBox(box, InputFd)) return 126;
    return run(args);
}
