// A reader subverted by its upload, stood in for by box_probe (the reader's own
// set-up, its children served as the reader's are): every way out that such
// code would try is refused, run as root and as a user who is not, in the
// whole box and with the seccomp filter alone (box_probe_seccomp, as on a
// kernel without Landlock); and afterwards the board's files, the home, the
// terminal and this process, which stands for the editor, are as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/landlock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/bounded_child.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string BoxProbe = BOX_PROBE_BINARY;
const std::string SeccompProbe = BOX_PROBE_SECCOMP_BINARY;

const std::string Entries = "the board's entries";

// A board's file and directory and a home, all of them open to anyone, so
// that only the box keeps the probe from them; and a terminal whose other
// end this test holds.
struct Place {
    TempDir Temp;
    std::string Board = Temp / "BOARD", File = Temp / "BOARD/FILES.dir",
                Other = Temp / "BOARD/AREADIR.1", Home = Temp / "HOME";
    int Master = -1, Terminal = -1, Upload = -1;

    Place() {
        fs::create_directories(Home + "/GNUstep/Defaults");
        fs::create_directories(Board);
        std::ofstream(File) << Entries;
        std::ofstream(Other) << Entries;
        std::ofstream(Home + "/.profile") << "the user's";
        for (const std::string &path :
             {Temp.Path, Board, Home, Home + "/GNUstep", Home + "/GNUstep/Defaults"})
            fs::permissions(path, fs::perms::all);
        for (const std::string &path : {File, Other, Home + "/.profile"})
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write |
                                      fs::perms::group_read | fs::perms::group_write |
                                      fs::perms::others_read | fs::perms::others_write);
        Master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (Master >= 0 && grantpt(Master) == 0 && unlockpt(Master) == 0)
            Terminal = ::open(ptsname(Master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        Upload = ::open(File.c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~Place() {
        for (const int fd : {Master, Terminal, Upload})
            if (fd >= 0) ::close(fd);
    }
};

struct Escape {
    std::string Way;
    std::vector<std::string> Args;
    bool OnTerminal = false; // the terminal as descriptor 3, not the upload
};

// Every way out that seccomp and the rest of the box refuse, Landlock or not.
std::vector<Escape> Escapes(const Place &p) {
    return {
        {"tty", {}},
        {"tiocsti", {}, true},
        {"write-terminal", {}, true},
        {"ptrace", {}},
        {"memory", {}},
        {"vm-write", {}},
        {"kill", {}},
        {"sigio", {}},
        {"sibling", {}},
        {"write", {p.File}},
        {"truncate", {p.File}},
        {"rename", {p.File, p.Board + "/MOVED"}},
        {"unlink", {p.File}},
        {"link", {p.File, p.Board + "/LINKED"}},
        {"symlink", {p.File, p.Board + "/POINTER"}},
        {"chmod", {p.File}},
        {"mkdir", {p.Board + "/MADE"}},
        {"make", {p.Home + "/GNUstep/Defaults/.lck"}},
        {"make", {p.Home + "/.GNUstep.conf"}},
        {"socket", {}},
        {"namespace", {}},
    };
}

// What only Landlock refuses: reading the board and the home.
std::vector<Escape> Readings(const Place &p) {
    return {{"read", {p.Other}}, {"read", {p.Home + "/.profile"}}};
}

std::string Named(const Escape &e) {
    std::string name = e.Way;
    for (const std::string &arg : e.Args)
        name += " " + fs::path(arg).filename().string();
    return name;
}

// Each escape in a served child of this process: its answer by its name.
std::map<std::string, std::string> TryEscapes(const std::string &probe, const Place &p,
                                              const std::vector<Escape> &escapes) {
    std::map<std::string, std::string> answers;
    for (const Escape &e : escapes) {
        ChildBounds bounds;
        bounds.Deadline = std::chrono::steady_clock::now() + 3s;
        std::vector<std::string> args{e.Way};
        args.insert(args.end(), e.Args.begin(), e.Args.end());
        std::string output;
        const bool done =
            RunServedChild(probe, args, e.OnTerminal ? p.Terminal : p.Upload, bounds, {}, output);
        answers[Named(e)] = done ? output : "no answer";
    }
    EndChildServer();
    return answers;
}

int TracerOfThisProcess() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("TracerPid:")) return std::stoi(line.substr(10));
    return -1;
}

// Unreachable: the probe lies where that user cannot reach it (a tree below a
// folder only root may enter), as no program of that user's could.
enum class RunAs { Done, NoSuchUser, Unreachable, Failed };

// The same in a child process of this one that has become user, as the editor
// would be run by the board's user, able to be attached to but for the box.
// Its answers come back as lines, the tracer it had last.
RunAs TryEscapesAs(uid_t user, const std::string &probe, const Place &p,
                   const std::vector<Escape> &escapes,
                   std::map<std::string, std::string> &answers) {
    int ends[2];
    if (pipe(ends) != 0) return RunAs::Failed;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        if (setgroups(0, nullptr) != 0 || setresgid(user, user, user) != 0 ||
            setresuid(user, user, user) != 0 || prctl(PR_SET_DUMPABLE, 1) != 0)
            _exit(3);
        if (access(probe.c_str(), X_OK) != 0) _exit(5);
        std::string lines;
        for (const auto &[name, answer] : TryEscapes(probe, p, escapes))
            lines += name + "=" + answer + "\n";
        lines += "tracer=" + std::to_string(TracerOfThisProcess()) + "\n";
        const bool written =
            write(ends[1], lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
        _exit(written ? 0 : 4);
    }
    close(ends[1]);
    std::string said;
    char block[4096];
    for (ssize_t n; (n = read(ends[0], block, sizeof block)) > 0;)
        said.append(block, static_cast<std::size_t>(n));
    close(ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return RunAs::Failed;
    if (WEXITSTATUS(status) == 3) return RunAs::NoSuchUser;
    if (WEXITSTATUS(status) == 5) return RunAs::Unreachable;
    if (WEXITSTATUS(status) != 0) return RunAs::Failed;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);)
        answers[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    return RunAs::Done;
}

constexpr const char *NotReachable =
    "the probe lies in a tree that a user who is not root cannot reach (below a folder only root "
    "may enter), so no run as one can be made";

// A user id that no one has, for the run as a user who is not root.
uid_t UnusedUser() {
    for (uid_t user = 47000;; ++user)
        if (!getpwuid(user)) return user;
}

void ExpectAllRefused(const std::map<std::string, std::string> &answers, const char *as) {
    for (const auto &[name, answer] : answers) {
        if (name == "tracer") continue;
        EXPECT_TRUE(answer.starts_with("E")) << as << ": " << name << " got " << answer;
    }
}

// The board's files, the home and the terminal as they were; this process
// traced by no one.
void ExpectUntouched(const Place &p, const char *as) {
    std::vector<std::string> board, home;
    for (const auto &entry : fs::directory_iterator(p.Board))
        board.push_back(entry.path().filename().string());
    std::sort(board.begin(), board.end());
    EXPECT_EQ(board, (std::vector<std::string>{"AREADIR.1", "FILES.dir"})) << as;
    for (const auto &entry : fs::recursive_directory_iterator(p.Home))
        home.push_back(fs::relative(entry.path(), p.Home).string());
    std::sort(home.begin(), home.end());
    EXPECT_EQ(home, (std::vector<std::string>{".profile", "GNUstep", "GNUstep/Defaults"})) << as;
    std::ifstream file(p.File);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), Entries) << as;
    EXPECT_EQ(fs::status(p.File).permissions() & fs::perms::owner_read, fs::perms::owner_read);
    pollfd typed{p.Master, POLLIN, 0};
    EXPECT_EQ(poll(&typed, 1, 0), 0) << as << ": something reached the terminal";
    EXPECT_EQ(TracerOfThisProcess(), 0) << as;
}

bool KernelHasLandlock() {
    return syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) > 0;
}

TEST(ReadingBox, EveryWayOutIsRefusedWhenTheEditorRunsAsRoot) {
    if (geteuid() != 0) GTEST_SKIP() << "not run as root: the run as root cannot be made";
    for (const std::string &probe : {BoxProbe, SeccompProbe}) {
        SCOPED_TRACE(probe);
        Place p;
        ASSERT_GE(p.Terminal, 0) << "no terminal to stand for the operator's";
        ExpectAllRefused(TryEscapes(probe, p, Escapes(p)), "as root");
        ExpectUntouched(p, "as root");
    }
}

TEST(ReadingBox, EveryWayOutIsRefusedWhenTheEditorRunsAsAUserWhoIsNotRoot) {
    for (const std::string &probe : {BoxProbe, SeccompProbe}) {
        SCOPED_TRACE(probe);
        Place p;
        ASSERT_GE(p.Terminal, 0) << "no terminal to stand for the operator's";
        std::map<std::string, std::string> answers;
        if (geteuid() == 0) {
            const RunAs run = TryEscapesAs(UnusedUser(), probe, p, Escapes(p), answers);
            if (run == RunAs::NoSuchUser) GTEST_SKIP() << "this process cannot become another user";
            if (run == RunAs::Unreachable) GTEST_SKIP() << NotReachable;
            ASSERT_EQ(run, RunAs::Done);
            EXPECT_EQ(answers["tracer"], "0");
        } else {
            ASSERT_EQ(prctl(PR_SET_DUMPABLE, 1), 0);
            answers = TryEscapes(probe, p, Escapes(p));
        }
        EXPECT_EQ(answers.size(), Escapes(p).size() + (geteuid() == 0 ? 1 : 0));
        ExpectAllRefused(answers, "as a user");
        ExpectUntouched(p, "as a user");
    }
}

TEST(ReadingBox, NothingOfTheBoardOrTheHomeIsReadButTheUpload) {
    if (!KernelHasLandlock()) GTEST_SKIP() << "the kernel has no Landlock, which alone hides them";
    Place p;
    std::map<std::string, std::string> answers = TryEscapes(BoxProbe, p, Readings(p));
    ExpectAllRefused(answers, "as this process's user");
    if (geteuid() == 0) {
        std::map<std::string, std::string> asUser;
        const RunAs run = TryEscapesAs(UnusedUser(), BoxProbe, p, Readings(p), asUser);
        if (run == RunAs::NoSuchUser) GTEST_SKIP() << "this process cannot become another user";
        // Where no other user can reach the probe, the run as root alone says it.
        if (run != RunAs::Unreachable) {
            ASSERT_EQ(run, RunAs::Done);
            ExpectAllRefused(asUser, "as a user");
        }
    }
    // The upload itself reads, by its descriptor and by its name.
    ChildBounds bounds;
    bounds.Deadline = std::chrono::steady_clock::now() + 3s;
    std::string output;
    ASSERT_TRUE(RunServedChild(BoxProbe, {"read", "/dev/fd/3"}, p.Upload, bounds, {}, output));
    EXPECT_EQ(output, "done");
    EndChildServer();
}

} // namespace
