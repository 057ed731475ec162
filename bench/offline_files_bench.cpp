// The offline screen: searching a directory of 5 000 files against a data file
// of 30 000 records and showing the 1 000 files that have no entry, beside
// `ls -l` of the directory plus `cat` of the data file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "areas/area_dir.h"
#include "bench_support.h"
#include "import/offline_files.h"
#include "kit/keys.h"

namespace {

constexpr int DirectoryFiles = 5000;
constexpr int DataRecords = 30000;

// Files F000001.ZIP .. F005000.ZIP; every fifth of them has no entry.
void WriteOfflineBoard(const BenchBoard &board) {
    std::vector<FileRecord> entries = BenchEntries(DataRecords);
    for (int i = 5; i <= DirectoryFiles; i += 5) {
        char name[24];
        std::snprintf(name, sizeof name, "X%06d.ZIP", i);
        entries[static_cast<std::size_t>(i - 1)].DosName.Assign(name);
    }
    WriteDataFile(board / "DATA/BIG.dir", entries);
    for (int i = 1; i <= DirectoryFiles; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "FILES/F%06d.ZIP", i);
        WriteHostFile(board / name, "x");
    }
}

void SearchFiveThousandFiles(benchmark::State &state) {
    BenchBoard board;
    WriteOfflineBoard(board);
    std::string home = std::filesystem::current_path();
    if (chdir(board.Path.c_str()) != 0) state.SkipWithError("chdir");
    Areas[1] = MakeArea("Bench", "C:\\FILES\\", "C:\\DATA\\BIG");
    for (auto _ : state) {
        StartBenchProgram({KeyEsc}); // the list is drawn, then left at once
        AddOfflineFiles("C:\\FILES\\\\*.*", 1);
    }
    if (chdir(home.c_str()) != 0) state.SkipWithError("chdir back");
}
BENCHMARK(SearchFiveThousandFiles)->Unit(benchmark::kMillisecond);

void ListDirectoryAndReadDataFile(benchmark::State &state) {
    BenchBoard board;
    WriteOfflineBoard(board);
    std::string command = "ls -l '" + (board / "FILES") + "' > /dev/null && cat '" +
                          (board / "DATA/BIG.dir") + "' > /dev/null";
    for (auto _ : state)
        state.SetIterationTime(TimeCommand(command, 1));
}
BENCHMARK(ListDirectoryAndReadDataFile)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
