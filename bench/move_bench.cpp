// Moving DOS files: a 1 GiB file across drives (copied in 8192-byte blocks as
// the operator sees them under a temporary name, flushed to the disk, renamed
// to its own, its directory flushed, source erased) beside what an operator
// would run instead, mv of the same file from one filesystem to the other
// followed by sync of the copy, which erases its source too; and a move within
// one drive, which is a rename, of a 1 GiB file beside that of a 1 MiB file.
// The files hold real data, not holes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "plan/file_steps.h"
#include "processes.h"
#include "screens/transfer/move_shown.h"

namespace {

constexpr std::uint64_t MiB = std::uint64_t(1) << 20;
constexpr std::uint64_t GiB = std::uint64_t(1) << 30;

// One move of a file that goes back and forth between two directories, so
// that each move starts where the last one left it, as a move's plan moves it
// and with the texts it shows; seconds it took, and of them those of
// FinishDosFileMove (a copy's erase of its source).
struct ShuttledFile {
    std::string Dirs[2]; // DOS directories
    std::string Hosts[2];
    int At = 0;
    double Finishing = 0;

    double Move(const std::string &name) {
        FileRecord entry{};
        entry.DosName.Assign(name);
        entry.FilePath.Assign(Dirs[At]);
        const auto start = std::chrono::steady_clock::now();
        const PlannedEntry planned = PlanEntryMove(entry, 0, Dirs[1 - At]);
        ShowMoving(planned);
        bool placed = false;
        if (!MoveDosFile(planned, ShowCopied, placed)) return -1;
        const auto finish = std::chrono::steady_clock::now();
        FinishDosFileMove(planned);
        Finishing = SecondsSince(finish);
        const double spent = SecondsSince(start);
        At = 1 - At;
        return spent;
    }
    const std::string &Host() const { return Hosts[At]; }
};

bool WriteWhole(const char *path, const std::string &text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
}

// dir, a directory on the board's filesystem, becomes a mount of its own (bound
// onto itself in a mount namespace of this process and the programs it runs),
// so that a rename out of it fails as between two filesystems and mv copies
// and erases, on the same disk as the editor's move. Root may do it; anyone
// else through a user namespace of their own, where they count as root.
struct MountApart {
    std::string Dir;
    bool Made = false;
    explicit MountApart(const std::string &dir) : Dir(dir) {
        const std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
        const bool apart =
            ::unshare(CLONE_NEWNS) == 0 || (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
                                            WriteWhole("/proc/self/setgroups", "deny") &&
                                            WriteWhole("/proc/self/uid_map", "0 " + uid + " 1") &&
                                            WriteWhole("/proc/self/gid_map", "0 " + gid + " 1"));
        Made = apart && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~MountApart() {
        if (Made) ::umount2(Dir.c_str(), MNT_DETACH);
    }
    MountApart(const MountApart &) = delete;
    MountApart &operator=(const MountApart &) = delete;
};

void MoveAcrossDrives(benchmark::State &state) {
    BenchBoard board;
    ShuttledFile file{{"C:\\FILES\\", "D:\\FILES\\"},
                      {board / "FILES/BIG.ZIP", board / "DRIVE_D/FILES/BIG.ZIP"}};
    if (!WriteRealData(file.Hosts[0], GiB)) state.SkipWithError("writing the file");
    std::filesystem::create_directories(board / "DRIVE_D/FILES");
    const MountApart driveD(board / "DRIVE_D");
    if (!driveD.Made) state.SkipWithError("D: cannot be made a mount of its own for mv");
    InBoard here(board);
    StartBenchProgram({});
    double vfedit = 0, reference = 0, startup = 0, erase = 0;
    for (auto _ : state) {
        // Each side starts on a quiet disk: what the other left to write (or
        // to discard, after an erase) is not put on its account.
        ::sync();
        const double spent = file.Move("BIG.ZIP");
        if (spent < 0) state.SkipWithError("move");
        state.SetIterationTime(spent);
        vfedit += spent;
        erase += file.Finishing;
        ::sync();
        // mv takes the file back from D: to C:, where the next move starts.
        const std::string back = file.Hosts[1 - file.At];
        reference += TimeProcesses({{"mv", file.Host(), back}, {"sync", back}});
        startup += StartupSeconds(2);
        file.At = 1 - file.At;
    }
    ReportFigure(state, vfedit, reference, startup);
    ReportPart(state, "copy", vfedit - erase);
    ReportPart(state, "erase", erase);
}
BENCHMARK(MoveAcrossDrives)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void MoveWithinDrive(benchmark::State &state) {
    BenchBoard board;
    ShuttledFile big{{"C:\\FILES\\", "C:\\OTHER\\"},
                     {board / "FILES/BIG.ZIP", board / "OTHER/BIG.ZIP"}};
    ShuttledFile small{{"C:\\FILES\\", "C:\\OTHER\\"},
                       {board / "FILES/SMALL.ZIP", board / "OTHER/SMALL.ZIP"}};
    if (!WriteRealData(big.Hosts[0], GiB) || !WriteRealData(small.Hosts[0], MiB))
        state.SkipWithError("writing the files");
    std::filesystem::create_directories(board / "OTHER");
    InBoard here(board);
    StartBenchProgram({});
    double vfedit = 0, reference = 0;
    for (auto _ : state) {
        const double spent = big.Move("BIG.ZIP");
        const double smallSpent = small.Move("SMALL.ZIP");
        if (spent < 0 || smallSpent < 0) state.SkipWithError("move");
        state.SetIterationTime(spent);
        vfedit += spent;
        reference += smallSpent;
    }
    ReportFigure(state, vfedit, reference, 0);
}
BENCHMARK(MoveWithinDrive)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
