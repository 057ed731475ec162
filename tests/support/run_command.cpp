/*
 * Runs a child program to its end and catches its stdout and stderr in strings. RunCommand makes
 * two pipes, forks, wires up the child's descriptors and execs. The parent drains both pipes
 * through ReadBoth before it reaps the child with waitpid. RunVfedit puts the binary's path in
 * front of the arguments and turns a failed run into an exception.
 */
#include "support/run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

std::string VfeditBinary() {
    const char *path = std::getenv("VFEDIT_BINARY");
    // An empty VFEDIT_BINARY counts as unset.
    return path && *path ? path : VFEDIT_BUILT_BINARY;
}

std::string ReadAndClose(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

namespace {

// Reads both pipes to their ends together, so neither can fill and stall the child.
void ReadBoth(int outFd, int errFd, std::string &out, std::string &err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string *targets[2] = {&out, &err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int k = 0; k < 2; ++k) {
            // Events other than POLLIN count too: at the end of a pipe poll may report POLLHUP
            // alone, and the read that gives 0 is what closes the descriptor.
            if (fds[k].fd < 0 || !fds[k].revents) continue;
            char buffer[4096];
            const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                targets[k]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[k].fd);
                // poll passes over negative descriptors, so a finished pipe can stay in the array.
                fds[k].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

bool RunCommand(const std::vector<std::string> &argv, const std::string &dir, int &status,
                std::string &out, std::string &err) {
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) return false;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int input = open("/dev/null", O_RDONLY);
        // dup2 makes copies without close-on-exec, so of the pipe ends just 1 and 2 outlive the
        // exec.
        if (input < 0 || dup2(input, 0) < 0 || dup2(outPipe[1], 1) < 0 || dup2(errPipe[1], 2) < 0)
            _exit(127);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached when execvp fails: the caller then gets true with status 127, not false.
        _exit(127);
    }
    // The parent has to drop its write ends, or its reads would never come to an end.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return false;
    }
    out.clear();
    err.clear();
    ReadBoth(outPipe[0], errPipe[0], out, err);
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0)
        if (errno != EINTR) return false;
    // A child killed by SIGKILL (9) gives 137.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
}

CommandRun RunVfedit(const TestBoard &board, const std::vector<std::string> &args) {
    CommandRun run;
    std::vector<std::string> argv = {VfeditBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!RunCommand(argv, board.Dir.Path, run.Status, run.Out, run.Err))
        throw std::runtime_error("cannot run " + argv[0]);
    return run;
}
