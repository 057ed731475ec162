// Every way the built program ends on a real terminal: Esc, SIGTERM and SIGHUP
// while a screen waits, those and SIGINT and SIGQUIT during a long move across
// drives, and a terminal that goes away. Each end is checked for its exit code, for the
// terminal left as it was found (stty -g inside the pane, before and after),
// for the final screen left in the shell, and for the processor time the
// program spent waiting (read from /proc: a waiting program takes none).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "mkboard/board.h"
#include "mkboard/hostile_uploads.h"
#include "support/test_board.h"

namespace {

using namespace std::chrono_literals;

// Clock ticks of processor time, user and system, that a process has used; it
// may have ended and not been reaped yet.
bool ProcessorTicks(int pid, long &ticks) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(line.substr(close + 1));
    std::string field;
    long utime = 0, stime = 0;
    // After the name: state is field 3, utime field 14, stime field 15.
    for (int k = 3; k <= 15 && rest >> field; ++k) {
        if (k == 14) utime = std::stol(field);
        if (k == 15) stime = std::stol(field);
    }
    ticks = utime + stime;
    return true;
}

// A waiting program may be woken by the odd signal from tmux; a busy one takes
// a tick every 10 ms.
constexpr long IdleTicks = 5;

std::string FileText(const std::string &path) {
    return ReadHostFile(path);
}

// vfedit in tmux under a shell that notes the terminal's settings before and
// after it (stty -g, run in the pane itself).
struct EndingSession {
    TestBoard Board;
    TmuxSession Tmux;
    PaneScreen Screen;
    int Pid = 0;

    bool Start() {
        const std::string script = "stty -g > stty.before; \"$0\"; s=$?; stty -g > stty.after; "
                                   "exit $s";
        int shell = 0;
        return Tmux.Start(Board.Dir.Path, {"/bin/sh", "-c", script, VfeditBinary()}) &&
               Tmux.WaitForScreen(MenuShows, Screen) && Tmux.ProgramPid(shell) &&
               ChildProcess(shell, Pid);
    }
    bool Press(const std::string &key, std::string_view shown) {
        return Tmux.SendKeys({key}) && Tmux.WaitForText(shown, Screen);
    }
    // The program's processor time over a second of waiting.
    bool TicksWhileWaiting(long &ticks) {
        long before = 0, after = 0;
        if (!ProcessorTicks(Pid, before)) return false;
        std::this_thread::sleep_for(1s);
        if (!ProcessorTicks(Pid, after)) return false;
        ticks = after - before;
        return true;
    }
    ::testing::AssertionResult TerminalAsFound() {
        const std::string before = FileText(Board.Path("stty.before"));
        const std::string after = FileText(Board.Path("stty.after"));
        if (!before.empty() && before == after) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "stty before: " << before << "stty after: " << after;
    }
};

// Conference 1, "Utilities" on C: with two entries and their files.
void WriteSmallBoard(const TestBoard &board) {
    board.WriteAreas(1, {MakeArea("Utilities", "C:\\FILES\\", "C:\\DATA\\UTILS")});
    board.WriteEntries("DATA/UTILS.dir", {PlainEntry("A.ZIP", 100), PlainEntry("B.ZIP", 200)});
    board.WriteFile("FILES/A.ZIP", 100);
    board.WriteFile("FILES/B.ZIP", 200);
}

TEST(EndingE2E, EscSigtermAndSighupInTheRecordEditorEndInOrder) {
    struct Case {
        const char *Name;
        int Signal; // 0: the Esc keys back out
    };
    for (const Case c : {Case{"Esc", 0}, Case{"SIGTERM", SIGTERM}, Case{"SIGHUP", SIGHUP}}) {
        SCOPED_TRACE(c.Name);
        EndingSession e;
        WriteSmallBoard(e.Board);
        const std::string data = e.Board.ReadBytes("DATA/UTILS.dir");
        ASSERT_TRUE(e.Start()) << e.Tmux.Problem << e.Screen.Picture();
        ASSERT_TRUE(e.Press("Enter", "Area Description")) << e.Screen.Picture();
        ASSERT_TRUE(e.Press("Enter", "Total Files:    2")) << e.Screen.Picture();
        ASSERT_TRUE(e.Press("Enter", " DOS File Name:")) << e.Screen.Picture();
        ASSERT_TRUE(e.Tmux.SendText("typed, never stored"));
        ASSERT_TRUE(e.Tmux.WaitForText("typed, never stored", e.Screen)) << e.Screen.Picture();
        ASSERT_TRUE(e.Board.Exists("filer.vxa"));

        long ticks = -1;
        ASSERT_TRUE(e.TicksWhileWaiting(ticks));
        EXPECT_LE(ticks, IdleTicks) << "busy while waiting for a key";

        if (c.Signal) {
            ASSERT_EQ(kill(e.Pid, c.Signal), 0);
        } else {
            ASSERT_TRUE(e.Press("Escape", "Total Files:    2")) << e.Screen.Picture();
            ASSERT_TRUE(e.Press("Escape", "Area Description")) << e.Screen.Picture();
            ASSERT_TRUE(e.Press("Escape", "Choose Conference")) << e.Screen.Picture();
            ASSERT_TRUE(e.Tmux.SendKeys({"Escape"}));
        }
        int status = -1;
        ASSERT_TRUE(e.Tmux.WaitForEnd(status, e.Screen)) << e.Screen.Picture();
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(e.TerminalAsFound());
        int column = 0, row = 0;
        bool visible = false;
        ASSERT_TRUE(e.Tmux.Cursor(column, row, visible));
        EXPECT_TRUE(visible) << "the cursor is given back";
        // The final screen stays readable in the shell.
        if (c.Signal) {
            EXPECT_TRUE(e.Screen.Has(" DOS File Name: A.ZIP")) << e.Screen.Picture();
            EXPECT_TRUE(e.Screen.Has("typed, never stored"));
        } else {
            EXPECT_TRUE(e.Screen.Has("Vantorix v1.40 File Editor v1.3")) << e.Screen.Picture();
        }
        EXPECT_EQ(e.Board.ReadBytes("DATA/UTILS.dir"), data);
        // The file list's swap file: erased when its list ended, or by the end
        // that nobody at the keyboard chose.
        EXPECT_FALSE(e.Board.Exists("filer.vxa"));
    }
}

// F2 on an upload that keeps the description reader's child busy to its
// deadline (4 GiB of zeros in a .tar.bz2 before the DIZ): SIGTERM or SIGHUP
// meanwhile end the program in order at once, the child killed and reaped
// first and the form's typing dropped; a key typed meanwhile is not lost but
// acts once the reading is over (the bell: no description).
TEST(EndingE2E, SignalsAndKeysDuringALongF2) {
    struct Case {
        const char *Name;
        int Signal; // 0: a key typed during the wait
    };
    for (const Case c : {Case{"SIGTERM", SIGTERM}, Case{"SIGHUP", SIGHUP}, Case{"a key", 0}}) {
        SCOPED_TRACE(c.Name);
        EndingSession e;
        WriteSmallBoard(e.Board);
        ASSERT_TRUE(WriteHostFile(e.Board.Path("FILES/A.ZIP"),
                                  MakeHostileUpload(HostileUpload::Bzip2ZeroSkip)));
        const std::string data = e.Board.ReadBytes("DATA/UTILS.dir");
        ASSERT_TRUE(e.Start()) << e.Tmux.Problem << e.Screen.Picture();
        ASSERT_TRUE(e.Press("Enter", "Area Description")) << e.Screen.Picture();
        ASSERT_TRUE(e.Press("Enter", "Total Files:    2")) << e.Screen.Picture();
        ASSERT_TRUE(e.Press("Enter", " DOS File Name:")) << e.Screen.Picture();
        ASSERT_TRUE(e.Tmux.SendText("typed, never stored"));
        ASSERT_TRUE(e.Tmux.WaitForText("typed, never stored", e.Screen)) << e.Screen.Picture();
        ASSERT_TRUE(e.Tmux.SendKeys({"F2"}));
        // The pre-started reader and the reading's own child.
        std::vector<int> readers;
        const auto start = std::chrono::steady_clock::now();
        while ((readers = ChildProcesses(e.Pid)).size() < 2 &&
               std::chrono::steady_clock::now() - start < 2s)
            std::this_thread::sleep_for(10ms);
        ASSERT_EQ(readers.size(), 2u) << "no reader child";
        if (!c.Signal) {
            ASSERT_TRUE(e.Tmux.SendText("Q"));
            ASSERT_TRUE(e.Tmux.WaitForText("typed, never storedQ", e.Screen)) << e.Screen.Picture();
            EXPECT_GE(std::chrono::steady_clock::now() - start, 2500ms) << "the key came first";
            ASSERT_EQ(kill(e.Pid, SIGTERM), 0);
        } else {
            ASSERT_EQ(kill(e.Pid, c.Signal), 0);
        }
        int status = -1;
        ASSERT_TRUE(e.Tmux.WaitForEnd(status, e.Screen)) << e.Screen.Picture();
        if (c.Signal) {
            EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
        }
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(e.TerminalAsFound());
        EXPECT_TRUE(e.Screen.Has(" DOS File Name: A.ZIP")) << e.Screen.Picture();
        EXPECT_EQ(e.Board.ReadBytes("DATA/UTILS.dir"), data);
        EXPECT_FALSE(e.Board.Exists("filer.vxa"));
        for (const int reader : readers)
            EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(reader)))
                << "the reader's process " << reader << " is left";
    }
}

// True once the process holds the file open, within the time.
bool HoldsOpen(int pid, const std::string &file, std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
        std::error_code error;
        for (const auto &fd :
             std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
            if (std::filesystem::read_symlink(fd.path(), error) == file) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// How long the process took to end (to be gone or wait to be reaped), up to
// within; within itself when it has not ended by then.
std::chrono::milliseconds TimeToEnd(int pid, std::chrono::milliseconds within) {
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
    };
    while (spent() < within) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return spent();
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z')
            return spent();
        std::this_thread::sleep_for(2ms);
    }
    return within;
}

// F2 on an upload that is no archive, whose directory's FILES.BBS is 20 GB
// (sparse, no line ends): SIGTERM while the list is searched ends the
// program at once, as during an archive's reading, not at the deadline.
TEST(EndingE2E, SigtermWhileF2SearchesAHugeListEndsTheProgramAtOnce) {
    EndingSession e;
    WriteSmallBoard(e.Board);
    const std::string list = e.Board.Path("FILES/FILES.BBS");
    ASSERT_TRUE(WriteHostFile(list, ""));
    std::filesystem::resize_file(list, std::uintmax_t(20) << 30);
    const std::string data = e.Board.ReadBytes("DATA/UTILS.dir");
    ASSERT_TRUE(e.Start()) << e.Tmux.Problem << e.Screen.Picture();
    ASSERT_TRUE(e.Press("Enter", "Area Description")) << e.Screen.Picture();
    ASSERT_TRUE(e.Press("Enter", "Total Files:    2")) << e.Screen.Picture();
    ASSERT_TRUE(e.Press("Enter", " DOS File Name:")) << e.Screen.Picture();
    ASSERT_TRUE(e.Tmux.SendKeys({"F2"}));
    ASSERT_TRUE(HoldsOpen(e.Pid, std::filesystem::canonical(list).string(), 2500ms))
        << "the list is not searched";
    ASSERT_EQ(kill(e.Pid, SIGTERM), 0);
    EXPECT_LT(TimeToEnd(e.Pid, 2500ms), 500ms);
    int status = -1;
    ASSERT_TRUE(e.Tmux.WaitForEnd(status, e.Screen)) << e.Screen.Picture();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(e.TerminalAsFound());
    EXPECT_TRUE(e.Screen.Has(" DOS File Name: A.ZIP")) << e.Screen.Picture();
    EXPECT_EQ(e.Board.ReadBytes("DATA/UTILS.dir"), data);
    EXPECT_FALSE(e.Board.Exists("filer.vxa"));
}

// A stop of the program's own: a move to an area without a data file says so,
// reads one typed line and ends.
TEST(EndingE2E, AStopWithItsMessageEndsInOrder) {
    EndingSession e;
    WriteSmallBoard(e.Board);
    e.Board.WriteAreas(2, {MakeArea("No data", "C:\\OTHER\\", "C:\\DATA\\NONE")});
    e.Board.WriteFile("OTHER/.keep", 0);
    const auto data = e.Board.ReadBytes("DATA/UTILS.dir");
    ASSERT_TRUE(e.Start()) << e.Tmux.Problem << e.Screen.Picture();
    ASSERT_TRUE(e.Press("Enter", "Area Description")) << e.Screen.Picture();
    ASSERT_TRUE(e.Press("Enter", "Total Files:    2")) << e.Screen.Picture();
    ASSERT_TRUE(e.Press("Tab", "Tag Size: 100")) << e.Screen.Picture();
    ASSERT_TRUE(e.Press("IC", "Pick Destination Conference")) << e.Screen.Picture();
    ASSERT_TRUE(e.Press("2", "Pick Destination Area")) << e.Screen.Picture();
    // Written at the cursor, behind the step's text on row 10, so it wraps.
    ASSERT_TRUE(e.Press("Enter", "Conference has no Data File Associat")) << e.Screen.Picture();
    ASSERT_TRUE(e.Tmux.SendText("ok"));
    ASSERT_TRUE(e.Tmux.SendKeys({"Enter"}));
    int status = -1;
    ASSERT_TRUE(e.Tmux.WaitForEnd(status, e.Screen)) << e.Screen.Picture();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(e.TerminalAsFound());
    EXPECT_TRUE(e.Screen.Has("Prepping For File MovesConference has no Data File Associat"))
        << e.Screen.Picture();
    EXPECT_EQ(e.Board.ReadBytes("DATA/UTILS.dir"), data);
    EXPECT_TRUE(e.Board.Exists("FILES/A.ZIP"));
    // A stop with a message leaves the swap file, as the board's tools expect.
    EXPECT_TRUE(e.Board.Exists("filer.vxa"));
}

constexpr std::size_t BigSize = 64u << 20;

TEST(EndingE2E, ASignalDuringALongMoveTakesEffectOnceTheMoveIsDone) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        EndingSession e;
        e.Board.WriteAreas(1, {MakeArea("Source", "C:\\FILES\\", "C:\\DATA\\SRC")});
        e.Board.WriteAreas(2, {MakeArea("Dest", "D:\\FILES\\", "C:\\DATA\\DST")});
        const FileRecord entry = PlainEntry("BIG.ZIP", static_cast<std::int32_t>(BigSize));
        e.Board.WriteEntries("DATA/SRC.dir", {entry});
        e.Board.WriteEntries("DATA/DST.dir", {});
        ASSERT_TRUE(WriteBigFile(e.Board.Path("FILES/BIG.ZIP"), BigSize));
        e.Board.WriteFile("DRIVE_D/FILES/.keep", 0);
        ASSERT_TRUE(e.Start()) << e.Tmux.Problem << e.Screen.Picture();
        ASSERT_TRUE(e.Press("Enter", "Area Description")) << e.Screen.Picture();
        ASSERT_TRUE(e.Press("Enter", "Total Files:    1")) << e.Screen.Picture();
        ASSERT_TRUE(e.Press("Tab", "Tag Size: 67108864")) << e.Screen.Picture();
        ASSERT_TRUE(e.Press("IC", "Pick Destination Conference")) << e.Screen.Picture();
        ASSERT_TRUE(e.Press("2", "Pick Destination Area")) << e.Screen.Picture();
        ASSERT_TRUE(e.Tmux.SendKeys({"Enter"}));

        // The signal goes in while the copy is under way, under its temporary
        // name, and the copy goes on.
        const std::string copy = e.Board.Path("DRIVE_D/FILES/BIG.ZIP");
        const std::string partial = e.Board.Path("DRIVE_D/FILES/.vfedit-part-BIG.ZIP");
        const auto deadline = std::chrono::steady_clock::now() + DefaultDeadline;
        while (HostFileSize(partial) <= 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_GT(HostFileSize(partial), 0) << "the copy never began";
        ASSERT_EQ(kill(e.Pid, signal), 0);
        const off_t atSignal = HostFileSize(partial);
        ASSERT_LT(atSignal, static_cast<off_t>(BigSize)) << "the copy was over too soon";

        int status = -1;
        ASSERT_TRUE(e.Tmux.WaitForEnd(status, e.Screen)) << e.Screen.Picture();
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(e.TerminalAsFound());
        // It ended at the next key wait: the rebuilt list, now empty.
        EXPECT_TRUE(e.Screen.Has("No Files in Area [Source]")) << e.Screen.Picture();
        EXPECT_TRUE(WholeBigFile(copy, BigSize));
        EXPECT_FALSE(e.Board.Exists("DRIVE_D/FILES/.vfedit-part-BIG.ZIP"));
        EXPECT_FALSE(e.Board.Exists(".vfedit-plan"));
        EXPECT_FALSE(e.Board.Exists("FILES/BIG.ZIP"));
        EXPECT_FALSE(e.Board.Exists("filer.vxa"));
        EXPECT_EQ(e.Board.ReadBytes("DATA/SRC.dir"), "");
        const std::vector<FileRecord> moved = e.Board.ReadEntries("DATA/DST.dir");
        ASSERT_EQ(moved.size(), 1u);
        FileRecord expected = entry;
        expected.FilePath.Assign("D:\\FILES\\");
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(&moved[0]), sizeof(FileRecord)),
                  std::string(reinterpret_cast<const char *>(&expected), sizeof(FileRecord)));
    }
}

// vfedit on a pseudo-terminal of the test's own that is not its controlling
// terminal, with SIGHUP blocked: when the test closes its side, the only news
// of it is the input going away.
struct PtyProgram {
    int Master = -1;
    pid_t Pid = -1;

    ~PtyProgram() {
        if (Master >= 0) close(Master);
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }

    bool Start(const std::string &dir) {
        Master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0) return false;
        const std::string slave = ptsname(Master);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (ioctl(Master, TIOCSWINSZ, &size) != 0) return false;
        const std::string binary = VfeditBinary();
        Pid = fork();
        if (Pid == 0) {
            const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
            if (fd < 0 || dup2(fd, 0) < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(127);
            if (chdir(dir.c_str()) != 0) _exit(127);
            sigset_t hangup;
            sigemptyset(&hangup);
            sigaddset(&hangup, SIGHUP);
            sigprocmask(SIG_BLOCK, &hangup, nullptr);
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            execl(binary.c_str(), binary.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        return Pid > 0;
    }

    // Reads what the program writes until text has gone by.
    bool WaitForOutput(const std::string &text) {
        std::string seen;
        const auto end = std::chrono::steady_clock::now() + DefaultDeadline;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{Master, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(Master, buffer, sizeof buffer);
            if (n <= 0) return false;
            seen.append(buffer, static_cast<std::size_t>(n));
            if (seen.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // True once the program has ended within the time given; it is left
    // unreaped, so that its processor time can still be read.
    bool EndedWithin(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        do {
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(Pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == Pid)
                return true;
            std::this_thread::sleep_for(5ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    int Reap() {
        int raw = 0;
        waitpid(Pid, &raw, 0);
        Pid = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
};

TEST(EndingE2E, ALostTerminalEndsTheProgramWithinASecondWithoutSpinningAndErasesTheSwapFile) {
    TestBoard board;
    WriteSmallBoard(board);
    PtyProgram program;
    ASSERT_TRUE(program.Start(board.Dir.Path));
    ASSERT_TRUE(program.WaitForOutput("Conference Area 5."));
    // Enter twice: conference 1, then its area's file list, with its swap file.
    ASSERT_EQ(write(program.Master, "\r", 1), 1);
    ASSERT_TRUE(program.WaitForOutput("Utilities"));
    ASSERT_EQ(write(program.Master, "\r", 1), 1);
    ASSERT_TRUE(program.WaitForOutput("Total Files:"));
    ASSERT_TRUE(board.Exists("filer.vxa"));
    long before = 0, waited = 0;
    ASSERT_TRUE(ProcessorTicks(program.Pid, before));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(ProcessorTicks(program.Pid, waited));
    EXPECT_LE(waited - before, IdleTicks) << "busy while waiting for a key";

    close(program.Master);
    program.Master = -1;
    ASSERT_TRUE(program.EndedWithin(1s)) << "still running a second after its terminal went away";
    long ended = 0;
    ASSERT_TRUE(ProcessorTicks(program.Pid, ended));
    EXPECT_LE(ended - waited, IdleTicks) << "spun after its terminal went away";
    EXPECT_EQ(program.Reap(), 1);
    EXPECT_FALSE(board.Exists("filer.vxa"));
}

} // namespace
