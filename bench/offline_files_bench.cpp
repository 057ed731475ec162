// The offline screen: searching a directory of 5 000 files against a data file
// of 30 000 records and showing the 1 000 files that have no entry, beside
// `ls -l` of the directory followed by `cat` of the data file.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_support.h"
#include "processes.h"
#include "screens/import/offline_files.h"
#include "tui/keys.h"

namespace {

constexpr int DirectoryFiles = 5000;
constexpr int DataRecords = 30000;

// Files F000001.ZIP .. F005000.ZIP; every fifth of them has no entry.
void WriteOfflineBoard(const BenchBoard &board) {
    WriteListBoard(board, 0);
    std::vector<FileRecord> entries = BenchEntries(DataRecords);
    for (int i = 5; i <= DirectoryFiles; i += 5) {
        char name[24];
        std::snprintf(name, sizeof name, "X%06d.ZIP", i);
        entries[static_cast<std::size_t>(i - 1)].DosName.Assign(name);
    }
    WriteDataFile(board / ListDataFile, entries);
    for (int i = 1; i <= DirectoryFiles; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "FILES/F%06d.ZIP", i);
        WriteHostFile(board / name, "x");
    }
}

void OfflineSearch(benchmark::State &state) {
    BenchBoard board;
    WriteOfflineBoard(board);
    InBoard here(board);
    const std::vector<Command> reference = {{"ls", "-l", board / "FILES"},
                                            {"cat", board / ListDataFile}};
    double vfedit = 0, referenceSeconds = 0, startup = 0;
    for (auto _ : state) {
        StartBenchProgram({KeyEsc}); // the list is drawn, then left at once
        const auto start = std::chrono::steady_clock::now();
        AddOfflineFiles("C:\\FILES\\\\*.*", 1);
        const double spent = SecondsSince(start);
        state.SetIterationTime(spent);
        vfedit += spent;
        referenceSeconds += TimeProcesses(reference);
        startup += StartupSeconds(2);
    }
    ReportFigure(state, vfedit, referenceSeconds, startup);
}
BENCHMARK(OfflineSearch)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
