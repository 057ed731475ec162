/*
 * Spawn starts each program and waits for it; the other functions add a clock, a status check or a
 * memory figure. PeakOfProcess runs this same executable again, where main hands over to
 * RunForPeak, which spawns the measured command and passes its peak back through a temporary file.
 */
#include "processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

extern char **environ;

namespace {

// Spawns the command, output and input to /dev/null, and waits for its end;
// false when it cannot be started.
bool Spawn(const Command &command, int &status, struct rusage &usage) {
    std::vector<char *> argv;
    // The pointers borrow the strings of command, which must stay unchanged until the spawn; the
    // null ends the list for posix_spawnp.
    for (const std::string &part : command)
        argv.push_back(const_cast<char *>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Descriptor 2 is not redirected, so a program's error messages still appear.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    // wait4 reports the usage of this child alone; a wait interrupted by a signal is taken up
    // again.
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) return false;
    return true;
}

} // namespace

bool RunProcess(const Command &command) {
    int status = 0;
    struct rusage usage;
    return Spawn(command, status, usage) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double TimeProcess(const Command &command, int status) {
    const auto start = std::chrono::steady_clock::now();
    int raw = 0;
    struct rusage usage;
    if (!Spawn(command, raw, usage) || !WIFEXITED(raw) || WEXITSTATUS(raw) != status)
        throw std::runtime_error("failed: " + command.front() + " " + command.back());
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count();
}

double PeakOfProcess(const Command &command, int status) {
    char file[] = "/tmp/vfedit-bench-peak-XXXXXX";
    const int fd = ::mkstemp(file);
    if (fd < 0) throw std::runtime_error("mkstemp");
    ::close(fd);
    Command through = {"/proc/self/exe", "--peak-of", file};
    through.insert(through.end(), command.begin(), command.end());
    // RunForPeak ends with the command's own status, so this check covers the command as well as
    // the helper.
    TimeProcess(through, status);
    std::ifstream in(file);
    double peak = -1;
    in >> peak;
    std::remove(file);
    return peak;
}

int RunForPeak(int argc, char **argv) {
    // At least four arguments: program, flag, file and the command's first word.
    if (argc < 4 || std::string(argv[1]) != "--peak-of") return -1;
    int raw = 0;
    struct rusage usage;
    if (!Spawn(Command(argv + 3, argv + argc), raw, usage)) return 127;
    // Linux gives ru_maxrss in KiB, hence the 1024.
    std::ofstream(argv[2]) << static_cast<double>(usage.ru_maxrss) * 1024 << "\n";
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
}

double PeakResident(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // atof skips the blanks after the six-character label and stops at the unit: "VmHWM: 2048 kB"
    // gives 2048 * 1024 = 2097152.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024;
    return -1;
}

double TimeProcesses(const std::vector<Command> &commands) {
    const auto start = std::chrono::steady_clock::now();
    for (const Command &command : commands)
        if (!RunProcess(command)) throw std::runtime_error("failed: " + command.front());
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count();
}

double StartupSeconds(int processes) {
    return TimeProcesses(
        std::vector<Command>(static_cast<std::size_t>(processes), Command{"true"}));
}
