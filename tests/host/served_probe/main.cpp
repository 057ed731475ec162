// served_probe: a helper in the serving mode (host/child_server.h) whose
// children say what they were given or run into a bound, so that the tests
// see a served child as they see a started one.
//
//   served_probe --serve
//
// A child's one argument: "describe" (its descriptors, working directory,
// environment, limits, group, and whether it can make a directory), "echo"
// (the input back), "sleep", "spin", "allocate" (300 MiB), "flood" (65 537
// bytes), "orphan" (leaves a sleeping child), "fail" (exit 3).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/child_server.h"

extern char **environ;

namespace {

void Say(const std::string &text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(1, text.data() + done, text.size() - done);
        if (n <= 0) _exit(1);
        done += static_cast<std::size_t>(n);
    }
}

std::string Limit(int resource) {
    rlimit limit{};
    getrlimit(resource, &limit);
    return std::to_string(limit.rlim_cur) + "/" + std::to_string(limit.rlim_max);
}

std::string Link(const std::string &path) {
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?";
}

int Describe() {
    // Asked of each number: the box lets no directory of /proc be listed.
    std::string text = "fds";
    for (int fd = 0; fd < 1024; ++fd)
        if (fcntl(fd, F_GETFD) >= 0) text += " " + std::to_string(fd);
    text += "\n0 " + Link("/proc/self/fd/0") + "\n2 " + Link("/proc/self/fd/2") + "\n";
    char input[64] = {};
    if (pread(3, input, sizeof input - 1, 0) < 0) input[0] = '\0';
    text += std::string("3 ") + input + "\n";
    std::string cwd = Link("/proc/self/cwd");
    const std::string own = "/proc/" + std::to_string(getpid()) + "/";
    if (cwd.rfind(own, 0) == 0) cwd = "/proc/self/" + cwd.substr(own.size());
    text += "cwd " + cwd + "\n";
    text += "env";
    for (char **e = environ; *e; ++e)
        text += std::string(" ") + *e;
    text += "\nas " + Limit(RLIMIT_AS) + " data " + Limit(RLIMIT_DATA) + " cpu " +
            Limit(RLIMIT_CPU) + " fsize " + Limit(RLIMIT_FSIZE) + " core " + Limit(RLIMIT_CORE);
    text += std::string("\nown group ") + (getpgid(0) == getpid() ? "yes" : "no");
    text += std::string("\nmkdir ") + (mkdir("made", 0700) == 0 ? "made" : "refused") + "\n";
    Say(text);
    return 0;
}

int Run(const std::vector<std::string> &args) {
    const std::string what = args.empty() ? "" : args[0];
    if (what == "describe") return Describe();
    if (what == "echo") {
        char block[4096];
        ssize_t n;
        // From the start each time: every run is given the same open file.
        for (off_t at = 0; (n = ::pread(3, block, sizeof block, at)) > 0; at += n)
            Say(std::string(block, static_cast<std::size_t>(n)));
        return 0;
    }
    if (what == "sleep") sleep(30);
    if (what == "spin") {
        volatile unsigned long k = 0;
        for (;;)
            k = k + 1;
    }
    if (what == "allocate") {
        const std::size_t bytes = std::size_t(300) << 20;
        char *block = static_cast<char *>(std::malloc(bytes));
        if (!block) return 1;
        std::memset(block, 1, bytes);
        return 0;
    }
    if (what == "flood") {
        Say(std::string(65537, 'x'));
        return 0;
    }
    if (what == "orphan") {
        if (fork() == 0) {
            sleep(30);
            _exit(0);
        }
        sleep(30);
    }
    return 3;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], ServeArgument) == 0) return ServeChildren(3, Run);
    return 2;
}
