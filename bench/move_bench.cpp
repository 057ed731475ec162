// Moving DOS files: a 1 GiB file across drives (copied in 8192-byte blocks as
// the operator sees them under a temporary name, flushed to the disk, renamed
// to its own, its directory flushed, source erased) beside cp of
// the same file followed by sync of the copy; and a move within one drive,
// which is a rename, of a 1 GiB file beside that of a 1 MiB file. The files
// hold real data, not holes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "bench_support.h"
#include "processes.h"
#include "transfer/file_steps.h"
#include "transfer/move_shown.h"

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

void MoveAcrossDrives(benchmark::State &state) {
    BenchBoard board;
    ShuttledFile file{{"C:\\FILES\\", "D:\\FILES\\"},
                      {board / "FILES/BIG.ZIP", board / "DRIVE_D/FILES/BIG.ZIP"}};
    if (!WriteRealData(file.Hosts[0], GiB)) state.SkipWithError("writing the file");
    std::filesystem::create_directories(board / "DRIVE_D/FILES");
    InBoard here(board);
    StartBenchProgram({});
    const std::string copy = board / "COPY.ZIP";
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
        reference += TimeProcesses({{"cp", file.Host(), copy}, {"sync", copy}});
        startup += StartupSeconds(2);
        std::remove(copy.c_str());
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
