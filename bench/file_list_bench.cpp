// The file list: opening a 2000-row list from a 30 000-record data file and
// drawing it, beside reading the data file once; removing 1000 tagged of 2000
// records, beside copying the file with cp.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "areas/area_dir.h"
#include "bench_support.h"
#include "filebase/data_file.h"
#include "filebase/file_list.h"
#include "kit/keys.h"

namespace {

void OpenAndDrawFileList(benchmark::State &state) {
    BenchBoard board;
    WriteDataFile(board / "DATA/BIG.dir", BenchEntries(30000));
    std::string home = std::filesystem::current_path();
    if (chdir(board.Path.c_str()) != 0) state.SkipWithError("chdir");
    Areas[1] = MakeArea("Bench", "C:\\FILES\\", "C:\\DATA\\BIG");
    for (auto _ : state) {
        StartBenchProgram({KeyEsc}); // the list is drawn, then left at once
        FileList(1);
    }
    if (chdir(home.c_str()) != 0) state.SkipWithError("chdir back");
}
BENCHMARK(OpenAndDrawFileList)->Unit(benchmark::kMillisecond);

void ReadDataFileOnce(benchmark::State &state) {
    BenchBoard board;
    WriteDataFile(board / "DATA/BIG.dir", BenchEntries(30000));
    std::string command = "cat '" + (board / "DATA/BIG.dir") + "' > /dev/null";
    for (auto _ : state) state.SetIterationTime(TimeCommand(command, 1));
}
BENCHMARK(ReadDataFileOnce)->UseManualTime()->Unit(benchmark::kMillisecond);

void RemoveHalfOfTwoThousand(benchmark::State &state) {
    BenchBoard board;
    std::vector<FileRecord> entries = BenchEntries(2000);
    std::vector<std::int64_t> tagged;
    for (int i = 0; i < 2000; i += 2) tagged.push_back(i);
    std::string home = std::filesystem::current_path();
    if (chdir(board.Path.c_str()) != 0) state.SkipWithError("chdir");
    for (auto _ : state) {
        state.PauseTiming();
        WriteDataFile(board / "DATA/T.dir", entries);
        StartBenchProgram({});
        OpenDataFile(DataFile, "C:\\DATA\\T.dir");
        state.ResumeTiming();
        RemoveRecords(DataFile, tagged);
        state.PauseTiming();
        CloseDosFile(DataFile);
        state.ResumeTiming();
    }
    if (chdir(home.c_str()) != 0) state.SkipWithError("chdir back");
}
BENCHMARK(RemoveHalfOfTwoThousand)->Unit(benchmark::kMillisecond);

void CopyTwoThousandWithCp(benchmark::State &state) {
    BenchBoard board;
    WriteDataFile(board / "DATA/T.dir", BenchEntries(2000));
    std::string command = "cp '" + (board / "DATA/T.dir") + "' '" + (board / "DATA/COPY.dir") + "'";
    for (auto _ : state) state.SetIterationTime(TimeCommand(command, 1));
}
BENCHMARK(CopyTwoThousandWithCp)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
