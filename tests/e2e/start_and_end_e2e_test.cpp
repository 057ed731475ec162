// How the built program starts and ends on a real terminal: the refusals that
// leave the terminal untouched, SIGTERM and SIGHUP, and a terminal that goes
// away under it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "support/temp_dir.h"

namespace {

// Checks how the program ends by its exit status and by what is left on the screen. MenuSession
// brings it to the menu under tmux for the signal test, and the refusal tests start it with a bad
// terminal type or with no terminal at all. PtyProgram holds the terminal's master side itself, so
// that the last test can close it under the running program. An orderly end gives status 1, which
// the refusals must not give.
struct MenuSession {
    TempDir Dir;
    TmuxSession Tmux;
    PaneScreen Screen;

    bool Open() {
        return Tmux.Start(Dir.Path, {VfeditBinary()}) && Tmux.WaitForScreen(MenuShows, Screen);
    }
};

TEST(StartAndEndE2E, SigtermAndSighupEndInOrderWithTheScreenLeftInTheShell) {
    for (int signal : {SIGTERM, SIGHUP}) {
        MenuSession m;
        ASSERT_TRUE(m.Open()) << m.Tmux.Problem << m.Screen.Picture();
        ASSERT_TRUE(m.Tmux.SendKeys({"Down"}));
        // The moved highlight proves that the program is reading keys before the signal is sent.
        ASSERT_TRUE(m.Tmux.WaitForScreen([](const PaneScreen &s) { return MenuHighlights(s, 2); },
                                         m.Screen));
        int pid = 0;
        ASSERT_TRUE(m.Tmux.ProgramPid(pid)) << m.Tmux.Problem;
        ASSERT_EQ(kill(pid, signal), 0);
        int status = -1;
        ASSERT_TRUE(m.Tmux.WaitForEnd(status, m.Screen)) << signal << "\n" << m.Screen.Picture();
        // Had the signal itself killed the program, a shell would report 128 plus its number, 143
        // for SIGTERM, and not 1.
        EXPECT_EQ(status, 1) << signal;
        EXPECT_TRUE(m.Screen.Has("Choose Conference")) << m.Screen.Picture();
        EXPECT_TRUE(m.Screen.Has("│ 5. Conference Area 5."));
    }
}

TEST(StartAndEndE2E, RefusesAMissingOrUnknownTerminalType) {
    struct Case {
        const char *Environment;
        const char *Message;
    };
    const Case cases[] = {
        {"TERM", "vfedit: TERM is not set; set it to the type of this terminal"},
        {"TERM=", "vfedit: TERM is not set; set it to the type of this terminal"},
        {"TERM=nonexistent-terminal",
         "vfedit: terminal type 'nonexistent-terminal' is not known (no terminfo entry)"},
    };
    for (const Case &c : cases) {
        TempDir dir;
        TmuxSession tmux;
        PaneScreen s;
        ASSERT_TRUE(tmux.Start(dir.Path, {VfeditBinary()}, {c.Environment})) << tmux.Problem;
        int status = -1;
        ASSERT_TRUE(tmux.WaitForEnd(status, s)) << c.Environment << "\n" << s.Picture();
        EXPECT_NE(status, 0) << c.Environment;
        EXPECT_NE(status, 1) << c.Environment; // not an end of the program's own
        // Nothing but the message: no screen drawn, no colour set, no line drawing.
        std::vector<std::string> lines;
        for (int row = 1; row <= 25; ++row) {
            const std::string text = s.RowText(row);
            // The search from position 0 matches only at the start of the row, so this drops the
            // line with the exit status, which is not the program's output.
            if (!text.empty() && text.rfind(ExitStatusMark, 0) != 0) lines.push_back(text);
            for (int column = 1; column <= 80; ++column) {
                const PaneCell &cell = s.At(column, row);
                EXPECT_TRUE(cell.Foreground == -1 && cell.Background == -1 && !cell.LineDrawing)
                    << c.Environment << " at " << column << ", " << row;
            }
        }
        // Must stop the test on failure, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << c.Environment << "\n" << s.Picture();
        EXPECT_EQ(lines[0], c.Message);
    }
}

TEST(StartAndEndE2E, RefusesToRunWithoutATerminalAndWritesNothingToIt) {
    TempDir dir;
    int status = -1;
    std::string out, err;
    ASSERT_TRUE(RunCommand({VfeditBinary()}, dir.Path, status, out, err));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "vfedit: standard input and output must be a terminal\n");
}

// vfedit on a pseudo-terminal of the test's own that is not its controlling
// terminal, with SIGHUP blocked: when the test closes its side, the only news
// of it is the input going away.
struct PtyProgram {
    int Master = -1;
    pid_t Pid = -1;

    // Also runs when an assertion has left the test early, so a program still running is killed
    // and reaped here.
    ~PtyProgram() {
        if (Master >= 0) close(Master);
        // Pid is -1 once WaitForExit has reaped the program, and kill with -1 would signal every
        // process it may reach. A result of 0 from waitpid means still running.
        if (Pid > 0 && waitpid(Pid, nullptr, WNOHANG) == 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }

    bool Start(const std::string &dir) {
        // O_CLOEXEC closes the child's copy of the master at exec. With that copy open, closing
        // the test's side would not hang up the terminal.
        Master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0) return false;
        const std::string slave = ptsname(Master);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        // Set before the fork, so the program finds 25 rows and 80 columns from its first look.
        if (ioctl(Master, TIOCSWINSZ, &size) != 0) return false;
        const std::string binary = VfeditBinary();
        Pid = fork();
        // The child leaves only through execl or _exit, so it never returns into the test or runs
        // the parent's exit handlers.
        if (Pid == 0) {
            const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
            if (fd < 0 || dup2(fd, 0) < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(127);
            if (chdir(dir.c_str()) != 0) _exit(127);
            sigset_t hangup;
            sigemptyset(&hangup);
            sigaddset(&hangup, SIGHUP);
            // A blocked signal stays blocked across exec, so this holds in the program too.
            sigprocmask(SIG_BLOCK, &hangup, nullptr);
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            // A leak report from an AddressSanitizer build would replace the exit status the test
            // checks.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            execl(binary.c_str(), binary.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        // True says only that the fork worked; a failed exec shows up later, as output that never
        // comes.
        return Pid > 0;
    }

    // Reads what the program writes until text has gone by.
    bool WaitForOutput(const std::string &text) {
        // Gathers all reads, since the text may be split between two of them.
        std::string seen;
        const auto end = std::chrono::steady_clock::now() + DefaultDeadline;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{Master, POLLIN, 0};
            // Waits in slices of 100 ms so that the deadline is checked even when the program is
            // silent.
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(Master, buffer, sizeof buffer);
            if (n <= 0) return false;
            seen.append(buffer, static_cast<std::size_t>(n));
            if (seen.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // The exit status once the program has ended; false if it has not in time.
    bool WaitForExit(int &status) {
        const auto end = std::chrono::steady_clock::now() + DefaultDeadline;
        while (std::chrono::steady_clock::now() < end) {
            int raw = 0;
            if (waitpid(Pid, &raw, WNOHANG) == Pid) {
                // The number may be reused once reaped, so the destructor must not touch it.
                Pid = -1;
                // An end by signal 9 gives 137, which cannot pass for the orderly 1.
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

TEST(StartAndEndE2E, ALostTerminalEndsTheProgramInOrder) {
    TempDir dir;
    PtyProgram program;
    ASSERT_TRUE(program.Start(dir.Path));
    ASSERT_TRUE(program.WaitForOutput("Conference Area 5."));
    close(program.Master);
    // Keeps the destructor from closing the same descriptor number again.
    program.Master = -1;
    int status = -1;
    ASSERT_TRUE(program.WaitForExit(status)) << "still running after its terminal went away";
    EXPECT_EQ(status, 1);
}

} // namespace
