// Removing records from a data file: 1000 tagged of 2000 (every second one),
// and the first of 30 000, so that every other record moves; each beside cp
// of the same data file.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "board/data_file.h"
#include "processes.h"

namespace {

void TimeRemoval(benchmark::State &state, int records, const std::vector<std::int64_t> &removed) {
    BenchBoard board;
    InBoard here(board);
    const std::vector<FileRecord> entries = BenchEntries(records);
    const std::string path = board / "DATA/T.dir";
    const Command cp = {"cp", path, board / "DATA/COPY.dir"};
    StartBenchProgram({});
    double vfedit = 0, reference = 0, startup = 0;
    for (auto _ : state) {
        if (!WriteDataFile(path, entries)) state.SkipWithError("writing the data file");
        reference += TimeProcesses({cp});
        startup += StartupSeconds(1);
        OpenDataFile(DataFile, "C:\\DATA\\T.dir");
        const auto start = std::chrono::steady_clock::now();
        RemoveRecords(DataFile, removed);
        const double spent = SecondsSince(start);
        CloseDosFile(DataFile);
        state.SetIterationTime(spent);
        vfedit += spent;
    }
    ReportFigure(state, vfedit, reference, startup);
}

void RemoveHalf(benchmark::State &state) {
    std::vector<std::int64_t> tagged;
    for (int i = 0; i < 2000; i += 2)
        tagged.push_back(i);
    TimeRemoval(state, 2000, tagged);
}
BENCHMARK(RemoveHalf)->UseManualTime()->Unit(benchmark::kMillisecond);

void RemoveFirst(benchmark::State &state) {
    TimeRemoval(state, 30000, {0});
}
BENCHMARK(RemoveFirst)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
