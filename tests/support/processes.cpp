/*
 * Looks through /proc to tell which processes are running, what their command lines hold and which
 * files they have open. The plain functions take a single look; the ones with a bound repeat it
 * every 10 ms, since a process takes time to start, end or open a file. Processes may vanish
 * during a look, so entries that can no longer be read are skipped.
 */
#include "support/processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

std::vector<int> ChildProcesses(int parent, bool withEnded) {
    std::vector<int> children;
    DIR *proc = opendir("/proc");
    if (!proc) return children;
    while (dirent *entry = readdir(proc)) {
        const int candidate = std::atoi(entry->d_name);
        // Entries such as "meminfo" are no process; atoi gives 0 for them.
        if (candidate <= 0) continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // The name in parentheses may hold blanks; the parent id follows the state.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        // The last parenthesis was sought because a name may hold one itself: "12 (a) b) S 7"
        // leaves " S 7", state S and parent 7.
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int ppid = 0;
        // State Z is a process that has ended but has not been reaped.
        if (rest >> state >> ppid && ppid == parent && (withEnded || state != 'Z'))
            children.push_back(candidate);
    }
    closedir(proc);
    return children;
}

// The caller itself is counted too if its command line holds the marker.
int ProcessesWith(const std::string &marker) {
    int found = 0;
    DIR *proc = opendir("/proc");
    if (!proc) return 0;
    while (dirent *entry = readdir(proc)) {
        if (std::atoi(entry->d_name) <= 0) continue;
        const std::string path = "/proc/" + std::string(entry->d_name) + "/cmdline";
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        std::string line;
        char block[4096];
        ssize_t n = 0;
        // Arguments are separated by zero bytes, which append with a length keeps, so a marker is
        // found in later arguments as well.
        while ((n = ::read(fd, block, sizeof block)) > 0)
            line.append(block, static_cast<std::size_t>(n));
        ::close(fd);
        if (line.find(marker) != std::string::npos) ++found;
    }
    closedir(proc);
    return found;
}

namespace {

// Looks again every 10 ms until done says so or the bound has passed; what
// done said last.
template <typename Done> bool PollWithin(std::chrono::milliseconds bound, Done done) {
    const auto until = std::chrono::steady_clock::now() + bound;
    // Asked before the clock is read, so there is one look even with a bound of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

std::vector<int> ChildProcessesLeft(int parent, const std::vector<int> &wanted,
                                    std::chrono::milliseconds bound) {
    std::vector<int> left;
    PollWithin(bound, [&] {
        left = ChildProcesses(parent, false);
        // Order matters in this comparison: wanted must list the ids as /proc gives them. On a
        // timeout left holds the last look.
        return left == wanted;
    });
    return left;
}

bool HoldsOpen(int pid, const std::string &hostPath) {
    std::error_code error;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    // If the process is gone the walk is empty and the answer false. The link text itself is
    // compared, so hostPath must be the full path as the kernel writes it.
    for (const auto &fd : std::filesystem::directory_iterator(fds, error))
        if (std::filesystem::read_symlink(fd.path(), error) == hostPath) return true;
    return false;
}

bool HoldsOpenWithin(int pid, const std::string &hostPath, std::chrono::milliseconds bound) {
    return PollWithin(bound, [&] { return HoldsOpen(pid, hostPath); });
}

int ProcessesLeftWith(const std::string &marker, std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    int left = ProcessesWith(marker);
    while (left > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        left = ProcessesWith(marker);
    }
    return left;
}
