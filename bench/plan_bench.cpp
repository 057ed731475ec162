// The plan of a move or a deletion (what makes it finish after a kill): a
// move within one drive of 1500 tagged files, and a deletion of 1500 tagged
// entries with their files, each beside the same operation without its plan
// file. Both run in-process from the file list's state, the check of the
// destination included; the files are small, so the steps on the files and
// the data files are what is timed.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "board/area_dir.h"
#include "board/conference.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "dos/string_table.h"
#include "plan/plan.h"
#include "screens/transfer/delete_entries.h"
#include "screens/transfer/move_files.h"

namespace {

constexpr int Files = 1500;

// Conference 1, "Bench" (C:\FILES\, DATA\BIG.dir) with Files entries and
// their files; conference 2, "Other" (C:\OTHER\, DATA\OTHER.dir), empty.
void WriteTaggedBoard(const BenchBoard &board) {
    std::filesystem::remove_all(board / "FILES");
    std::filesystem::remove_all(board / "OTHER");
    WriteListBoard(board, Files);
    std::filesystem::create_directories(board / "OTHER");
    const AreaRecord other = MakeArea("Other", "C:\\OTHER\\", "C:\\DATA\\OTHER");
    if (!WriteAreaDir(board / "areadir.2", {other}) || !WriteDataFile(board / "DATA/OTHER.dir", {}))
        throw std::runtime_error("writing the board");
    DestAreas[1] = other;
    for (const FileRecord &entry : BenchEntries(Files))
        if (!WriteHostFile(board / ("FILES/" + entry.DosName.Text()), std::string(100, 'x')))
            throw std::runtime_error("writing the files");
}

// The file list of area 1 open, every row tagged, as the list leaves it for Ins or Del.
void OpenEveryRowTagged() {
    SourceConference = 1;
    SourceArea = 1;
    if (!OpenDataFile(DataFile, DataFileName(Areas[1]))) throw std::runtime_error("data file");
    CreateFileTable();
    FileCount = 0;
    FileRecord entry;
    while (!DosFileAtEnd(DataFile)) {
        ReadDosRecord(DataFile, &entry);
        ++FileCount;
        SetFileRow(static_cast<std::uint16_t>(FileCount), entry);
        SetTableText(FileTable, static_cast<std::uint16_t>(FileCount), FileColumnTag, "TRUE");
    }
}

void CloseList() {
    CloseDosFile(DataFile);
    DisposeFileTable();
}

// Seconds of one run of the operation on a fresh board, with or without its plan file.
double TimeOnce(const BenchBoard &board, bool planned, void (*operation)()) {
    WriteTaggedBoard(board);
    ::sync();
    StartBenchProgram({});
    OpenEveryRowTagged();
    PlanFilesWritten = planned;
    const auto start = std::chrono::steady_clock::now();
    operation();
    const double spent = SecondsSince(start);
    PlanFilesWritten = true;
    CloseList();
    return spent;
}

void MoveAll() {
    if (!MoveTaggedFiles(2, 1).Done) throw std::runtime_error("the move did not run");
}

void DeleteAll() {
    DeleteTaggedEntries(true);
}

void TimeWithAndWithoutPlan(benchmark::State &state, void (*operation)()) {
    BenchBoard board;
    InBoard here(board);
    double vfedit = 0, reference = 0;
    for (auto _ : state) {
        const double with = TimeOnce(board, true, operation);
        reference += TimeOnce(board, false, operation);
        state.SetIterationTime(with);
        vfedit += with;
    }
    ReportFigure(state, vfedit, reference, 0);
}

void MoveWithPlan(benchmark::State &state) {
    TimeWithAndWithoutPlan(state, MoveAll);
}
BENCHMARK(MoveWithPlan)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void DeleteWithPlan(benchmark::State &state) {
    TimeWithAndWithoutPlan(state, DeleteAll);
}
BENCHMARK(DeleteWithPlan)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
