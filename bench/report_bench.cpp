// The commands as an operator's cron runs them, on a board of 50 areas of
// 2 000 entries each with their files, a tenth of them missing and a tenth
// more files without an entry: `vfedit check` beside `cat` of every data file
// and `ls -l` of every area directory, `vfedit list` in each format beside
// the `cat`, and the lists for callers beside the text, each
// run as processes in one run; and the peak memory of `vfedit check` beside
// that of the editor on its conference menu, with the same check of a tenth
// of the areas to show that it does not grow with them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "bench_support.h"
#include "e2e/tmux_session.h"
#include "processes.h"

namespace {

constexpr int AreaCount = 50;
constexpr int EntriesPerArea = 2000;

struct ReportBoard {
    BenchBoard Board;
    std::vector<AreaRecord> Areas;
    Command Cat, Ls; // every data file, every area directory

    ReportBoard() {
        Cat = {"cat"};
        Ls = {"ls", "-l"};
        for (int a = 1; a <= AreaCount; ++a) {
            char dir[16], data[16];
            std::snprintf(dir, sizeof dir, "A%02d", a);
            std::snprintf(data, sizeof data, "D%02d", a);
            const std::string filePath = std::string("C:\\FILES\\") + dir + "\\";
            Areas.push_back(
                MakeArea("Area " + std::to_string(a), filePath, std::string("C:\\DATA\\") + data));
            std::vector<FileRecord> entries;
            for (int i = 0; i < EntriesPerArea; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "F%02d%05d.ZIP", a, i);
                entries.push_back(MakeEntry({.DosName = name,
                                             .FilePath = filePath,
                                             .Description = "A file of the benchmark board",
                                             .ByteSize = 1,
                                             .UploadStamp = Stamp(1995, 1 + i % 12, 1 + i % 28),
                                             .ValidationStamp = Stamp(1995, 1, 1)}));
                // Every tenth entry's file is missing.
                if (i % 10 != 0 &&
                    !WriteHostFile(Board / (std::string("FILES/") + dir + "/" + name), "x"))
                    throw std::runtime_error("writing the board's files");
            }
            // A tenth more files that have no entry.
            for (int i = 0; i < EntriesPerArea / 10; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "U%02d%05d.ZIP", a, i);
                if (!WriteHostFile(Board / (std::string("FILES/") + dir + "/" + name), "u"))
                    throw std::runtime_error("writing the board's files");
            }
            const std::string dataFile = Board / (std::string("DATA/") + data + ".dir");
            if (!WriteDataFile(dataFile, entries)) throw std::runtime_error("writing a data file");
            Cat.push_back(dataFile);
            Ls.push_back(Board / (std::string("FILES/") + dir));
        }
        WriteAreas(AreaCount);
    }

    void WriteAreas(int count) const {
        if (!WriteAreaDir(Board / "areadir.1", {Areas.begin(), Areas.begin() + count}))
            throw std::runtime_error("writing the area directory");
    }
};

// Made once for all three figures: it takes a while to write.
const ReportBoard &TheBoard() {
    static const std::unique_ptr<ReportBoard> board = std::make_unique<ReportBoard>();
    return *board;
}

// The command beside its reference's processes, both as processes in one run.
void CommandBeside(benchmark::State &state, const Command &command, int status,
                   const std::vector<Command> &reference) {
    const ReportBoard &board = TheBoard();
    InBoard here(board.Board);
    double vfedit = 0, referenceSeconds = 0, startup = 0, ownStartup = 0;
    for (auto _ : state) {
        const double spent = TimeProcess(command, status);
        state.SetIterationTime(spent);
        vfedit += spent;
        referenceSeconds += TimeProcesses(reference);
        startup += StartupSeconds(static_cast<int>(reference.size()));
        // What vfedit's own start-up is of it: loading the program and its libraries.
        ownStartup += TimeProcess({VfeditBinary(), "--version"}, 0);
    }
    ReportFigure(state, vfedit, referenceSeconds, startup);
    ReportPart(state, "ownStartup", ownStartup);
}

void CheckBoard(benchmark::State &state) {
    CommandBeside(state, {VfeditBinary(), "check"}, 1, {TheBoard().Cat, TheBoard().Ls});
}
BENCHMARK(CheckBoard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void ListBoard(benchmark::State &state) {
    CommandBeside(state, {VfeditBinary(), "list"}, 0, {TheBoard().Cat});
}
BENCHMARK(ListBoard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void ListBoardAsCsv(benchmark::State &state) {
    CommandBeside(state, {VfeditBinary(), "list", "--format", "csv"}, 0, {TheBoard().Cat});
}
BENCHMARK(ListBoardAsCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void ListBoardAsJson(benchmark::State &state) {
    CommandBeside(state, {VfeditBinary(), "list", "--format", "json"}, 0, {TheBoard().Cat});
}
BENCHMARK(ListBoardAsJson)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A list for callers beside another `vfedit list`, both whole processes
// timed in turn: the reference's start-up stays in it.
void CallerListBeside(benchmark::State &state, const Command &command, const Command &reference) {
    const ReportBoard &board = TheBoard();
    InBoard here(board.Board);
    double vfedit = 0, text = 0;
    for (auto _ : state) {
        const double spent = TimeProcess(command, 0);
        state.SetIterationTime(spent);
        vfedit += spent;
        text += TimeProcess(reference, 0);
    }
    ReportFigure(state, vfedit, text, 0);
}

Command FilesList() {
    return {VfeditBinary(), "list", "--format", "files"};
}

void ListBoardAsFiles(benchmark::State &state) {
    CallerListBeside(state, FilesList(), {VfeditBinary(), "list"});
}
BENCHMARK(ListBoardAsFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void ListBoardAsHtml(benchmark::State &state) {
    CallerListBeside(state, {VfeditBinary(), "list", "--format", "html"}, {VfeditBinary(), "list"});
}
BENCHMARK(ListBoardAsHtml)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same files list beside the text listing that looks up every entry's
// file too (--offline): the look-ups, which the text alone never makes, are
// most of what the lists for callers take.
void ListBoardAsFilesBesideLookUps(benchmark::State &state) {
    CallerListBeside(state, FilesList(), {VfeditBinary(), "list", "--offline"});
}
BENCHMARK(ListBoardAsFilesBesideLookUps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void CheckPeakMemory(benchmark::State &state) {
    const ReportBoard &board = TheBoard();
    InBoard here(board.Board);
    double vfedit = 0, fewAreas = 0, menu = 0;
    for (auto _ : state) {
        vfedit += PeakOfProcess({VfeditBinary(), "check"}, 1);
        board.WriteAreas(AreaCount / 10);
        fewAreas += PeakOfProcess({VfeditBinary(), "check"}, 1);
        board.WriteAreas(AreaCount);
        TmuxSession tmux;
        std::string problem;
        int pid = 0;
        if (!StartOnMenu(tmux, board.Board, problem) || !tmux.ProgramPid(pid)) {
            state.SkipWithError(problem.empty() ? tmux.Problem.c_str() : problem.c_str());
            return;
        }
        menu += PeakResident(pid);
        state.SetIterationTime(1);
    }
    ReportFigure(state, vfedit, menu, 0);
    ReportPart(state, "fewAreas", fewAreas);
}
BENCHMARK(CheckPeakMemory)->UseManualTime()->Iterations(1);

} // namespace
