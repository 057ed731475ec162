/*
 * Spawns the board writer with its stdout on a pipe and follows that pipe against a deadline.
 * Start must succeed first; WaitForLine may then be called repeatedly, as Lines keeps everything
 * read so far, and WaitForEnd drains the rest and reaps the process. Out and Pid carry the state
 * between them: -1 means the pipe is closed or there is no process left to reap.
 */
#include "support/board_writer_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char **environ;

// A variable that is set but empty counts as not set.
std::string BoardWriterBinary() {
    const char *path = std::getenv("BOARD_WRITER_BINARY");
    return path && *path ? path : BOARD_WRITER_BUILT_BINARY;
}

namespace {

using Clock = std::chrono::steady_clock;

// Text without its newline is not a line yet: "held\nrel" has the line "held" but not "rel", which
// may be half of a longer one.
bool HasLine(const std::string &lines, std::string_view line) {
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::size_t end = lines.find('\n', at);
        if (end == std::string::npos) return false;
        if (std::string_view(lines).substr(at, end - at) == line) return true;
        at = end + 1;
    }
    return false;
}

// What the writer wrote since, waiting for it until giveUp; false once its
// stdout is closed (Out is then -1) or the time is up.
bool ReadMore(BoardWriter &writer, Clock::time_point giveUp) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now()).count();
    if (writer.Out < 0 || left <= 0) return false;
    pollfd wanted = {writer.Out, POLLIN, 0};
    const int ready = poll(&wanted, 1, static_cast<int>(left));
    // An interrupted wait is no failure: true sends the caller round again, and the time left is
    // worked out anew from giveUp.
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return false;
    char buffer[4096];
    const ssize_t n = read(writer.Out, buffer, sizeof buffer);
    if (n > 0) {
        writer.Lines.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && errno == EINTR) return true;
    // End of output or a read error. Out = -1 is how WaitForEnd tells an end from a timeout.
    close(writer.Out);
    writer.Out = -1;
    return false;
}

} // namespace

BoardWriter::~BoardWriter() {
    if (Out >= 0) close(Out);
    // WaitForEnd sets Pid to -1 once it has reaped, so a number the system may have given to
    // another process is not killed here.
    if (Pid > 0) {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
}

bool BoardWriter::Start(const std::vector<std::string> &arguments) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made on descriptor 1 does not
    // inherit the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        Problem = "pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    std::vector<std::string> argv = {BoardWriterBinary()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Filled after argv is complete, because the pointers lead into its strings and growth could
    // move them.
    std::vector<char *> args;
    for (std::string &a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end, the read end would never report end of file.
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        Problem = "cannot start " + argv[0];
        return false;
    }
    Pid = pid;
    Out = pipeFds[0];
    return true;
}

bool BoardWriter::WaitForLine(std::string_view line, std::chrono::milliseconds deadline) {
    const auto giveUp = Clock::now() + deadline;
    while (!HasLine(Lines, line)) {
        if (!ReadMore(*this, giveUp)) {
            Problem =
                "the board writer did not say \"" + std::string(line) + "\"; it said:\n" + Lines;
            return false;
        }
    }
    return true;
}

bool BoardWriter::WaitForEnd(int &status, std::chrono::milliseconds deadline) {
    const auto giveUp = Clock::now() + deadline;
    while (ReadMore(*this, giveUp)) {
    }
    if (Out >= 0) {
        Problem = "the board writer did not end; it said:\n" + Lines;
        return false;
    }
    int raw = 0;
    if (waitpid(Pid, &raw, 0) != Pid) return false;
    Pid = -1;
    // A writer killed by signal 9 gives 137.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
}
