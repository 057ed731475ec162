// What keeping beside a running board costs: the file list's Del of 1000
// tagged entries of 2000 (every second one), with its lock and the re-check of
// the rows against the records under it, and the opening of a 2000-row list,
// which keeps a digest of every row's record. Each is timed beside the same
// work with RecordsGuarded false (no lock, no digest kept or compared), the
// two runs of an iteration taking turns at going first.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench_support.h"
#include "board/area_dir.h"
#include "board/conference.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "dos/string_table.h"
#include "screens/filebase/file_list.h"
#include "screens/transfer/delete_entries.h"
#include "tui/keys.h"

namespace {

constexpr int Records = 2000;

// Both figures time one run guarded and one unguarded per iteration; which
// goes first alternates, so neither always meets a warm or a cold cache.
template <typename Run> void TimeGuarded(benchmark::State &state, Run run) {
    double vfedit = 0, reference = 0;
    bool guardedFirst = true;
    for (auto _ : state) {
        double guarded = 0, unguarded = 0;
        for (const bool guard : {guardedFirst, !guardedFirst}) {
            RecordsGuarded = guard;
            (guard ? guarded : unguarded) = run();
        }
        RecordsGuarded = true;
        guardedFirst = !guardedFirst;
        state.SetIterationTime(guarded);
        vfedit += guarded;
        reference += unguarded;
    }
    ReportFigure(state, vfedit, reference, 0);
}

// The file list of area 1 as Del finds it: every row set from its record
// (with its digest when guarded), every second one tagged from row 1 on.
void OpenListTaggingEverySecondRow() {
    SourceConference = 1;
    SourceArea = 1;
    if (!OpenDataFile(DataFile, DataFileName(Areas[1]))) throw std::runtime_error("data file");
    CreateFileTable();
    std::vector<FileRecord> entries(Records);
    ReadFileRecords(DataFile, entries.data(), entries.size());
    for (int r = 1; r <= Records; ++r) {
        SetFileRow(static_cast<std::uint16_t>(r), entries[static_cast<std::size_t>(r - 1)]);
        if (r % 2 == 1)
            SetTableText(FileTable, static_cast<std::uint16_t>(r), FileColumnTag, "TRUE");
    }
    FileCount = Records;
}

void DeleteHalfGuarded(benchmark::State &state) {
    BenchBoard board;
    InBoard here(board);
    TimeGuarded(state, [&board] {
        WriteListBoard(board, Records);
        StartBenchProgram({});
        OpenListTaggingEverySecondRow();
        const auto start = std::chrono::steady_clock::now();
        const ListCheck check = DeleteTaggedEntries(false);
        const double spent = SecondsSince(start);
        CloseDosFile(DataFile);
        DisposeFileTable();
        if (check != ListCheck::Passed || FileCount != Records / 2)
            throw std::runtime_error("the deletion did not run");
        return spent;
    });
}
BENCHMARK(DeleteHalfGuarded)->UseManualTime()->Unit(benchmark::kMillisecond);

void OpenListGuarded(benchmark::State &state) {
    BenchBoard board;
    WriteListBoard(board, Records);
    InBoard here(board);
    TimeGuarded(state, [] {
        StartBenchProgram({KeyEsc}); // the list is drawn, then left at once
        const auto start = std::chrono::steady_clock::now();
        FileList(1);
        return SecondsSince(start);
    });
}
BENCHMARK(OpenListGuarded)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
