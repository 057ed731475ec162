// Reading a description as F2 does, ReadDescription on the entry's DOS name
// in-process: a 1 GiB ZIP whose FILE_ID.DIZ is its last member beside
// `unzip -p` of that member (a process each, its start-up taken off); and the
// same reading of a 1 MiB ZIP beside that of the 1 GiB one, which the central
// directory makes the same. The archives store their filler as is, so making
// them costs little more than writing the bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "describe/describe.h"
#include "mkboard/archives.h"
#include "processes.h"

namespace {

constexpr std::uint64_t MiB = std::uint64_t(1) << 20;
constexpr std::uint64_t GiB = std::uint64_t(1) << 30;
constexpr const char *Text = "Doom v1.9 shareware id Software";

bool WriteZip(const std::string &path, std::uint64_t filler) {
    return WriteArchive(
        path, ArchiveKind::ZipStored,
        {{"DOOM.WAD", "", filler}, {"FILE_ID.DIZ", "Doom v1.9 shareware\r\nid Software\r\n"}});
}

// Seconds one reading took; -1 when it gave no text or another.
double TimeReading(const char *dosName) {
    std::string text;
    const auto start = std::chrono::steady_clock::now();
    const bool found = ReadDescription(dosName, 80, text);
    const double spent = SecondsSince(start);
    return found && text == Text ? spent : -1;
}

void DescribeBigZip(benchmark::State &state) {
    BenchBoard board;
    if (!WriteZip(board / "FILES/BIG.ZIP", GiB)) state.SkipWithError("writing the archive");
    InBoard here(board);
    double vfedit = 0, reference = 0, startup = 0;
    for (auto _ : state) {
        const double spent = TimeReading("C:\\FILES\\BIG.ZIP");
        if (spent < 0) state.SkipWithError("no description read");
        state.SetIterationTime(spent);
        vfedit += spent;
        reference += TimeProcesses({{"unzip", "-p", board / "FILES/BIG.ZIP", "FILE_ID.DIZ"}});
        startup += StartupSeconds(1);
    }
    ReportFigure(state, vfedit, reference, startup);
}
BENCHMARK(DescribeBigZip)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

void DescribeAnySize(benchmark::State &state) {
    BenchBoard board;
    if (!WriteZip(board / "FILES/BIG.ZIP", GiB) || !WriteZip(board / "FILES/SMALL.ZIP", MiB))
        state.SkipWithError("writing the archives");
    InBoard here(board);
    double vfedit = 0, reference = 0;
    for (auto _ : state) {
        const double big = TimeReading("C:\\FILES\\BIG.ZIP");
        const double small = TimeReading("C:\\FILES\\SMALL.ZIP");
        if (big < 0 || small < 0) state.SkipWithError("no description read");
        state.SetIterationTime(big);
        vfedit += big;
        reference += small;
    }
    ReportFigure(state, vfedit, reference, 0);
}
BENCHMARK(DescribeAnySize)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
