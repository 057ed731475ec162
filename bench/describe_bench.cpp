// F2 in the record editor, as the operator gives it: the editor opened on the
// entry, F2, PgDn, run in-process on the scripted terminal (so with no
// start-up of its own), timed from the form's opening to its end. A 1 GiB ZIP
// whose FILE_ID.DIZ is its last member beside `unzip -p` of that member (a
// process each, its start-up taken off); and the same of a 1 MiB ZIP beside
// that of the 1 GiB one, which the central directory makes the same. The
// archives store their filler as is, so making them costs little more than
// writing the bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "filebase/record_editor.h"
#include "kit/form.h"
#include "kit/keys.h"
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

// Seconds the editor took on an entry of C:\FILES\; -1 when F2 gave no text
// or another.
double TimeF2(const char *name) {
    FileRecord rec = MakeEntry({.DosName = name, .FilePath = "C:\\FILES\\"});
    StartBenchProgram({KeyF2, KeyPgDn});
    std::uint8_t command = 0;
    const auto start = std::chrono::steady_clock::now();
    EditFileRecord(rec, command);
    const double spent = SecondsSince(start);
    return command == FormNext && rec.Description.Text() == Text ? spent : -1;
}

void DescribeBigZip(benchmark::State &state) {
    BenchBoard board;
    if (!WriteZip(board / "FILES/BIG.ZIP", GiB)) state.SkipWithError("writing the archive");
    InBoard here(board);
    double vfedit = 0, reference = 0, startup = 0;
    for (auto _ : state) {
        const double spent = TimeF2("BIG.ZIP");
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
        const double big = TimeF2("BIG.ZIP");
        const double small = TimeF2("SMALL.ZIP");
        if (big < 0 || small < 0) state.SkipWithError("no description read");
        state.SetIterationTime(big);
        vfedit += big;
        reference += small;
    }
    ReportFigure(state, vfedit, reference, 0);
}
BENCHMARK(DescribeAnySize)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
