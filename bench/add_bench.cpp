// `vfedit add` as cron runs it, a process each time: 5 000 new files entered
// without descriptions into an area of 27 000 entries beside `ls -l` of the
// directory and `cat` of the data file; 1 000 new ZIPs, each with a
// FILE_ID.DIZ, entered with their descriptions beside `unzip -p` of each DIZ,
// a process each, start-up included (the reader's work per file must cost
// less than a process of unzip); and 2 000 new files described from a
// FILES.BBS of 20 000 lines beside one `cat` of that list and `ls -l` of the
// directory (the list is read once, not once a file). The area stops at
// 27 000 entries, not 30 000, because an area does not grow past the 32 767
// entries the board's software counts. The data file is written back before
// each run, untimed. The files are new, so the runs enter them at once
// (--min-age 0).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_support.h"
#include "mkboard/archives.h"
#include "processes.h"

namespace {

constexpr int NewFiles = 5000;
constexpr int Entries = 27000;
constexpr int NewZips = 1000;
constexpr int ListedFiles = 2000;
constexpr int ListLines = 20000;

// FILES/N000001.ZIP ...
std::string NewName(char first, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "FILES/%c%06d.ZIP", first, n);
    return name;
}

// Runs of `vfedit add --min-age 0` with args, the data file written back
// with entries before each, untimed, beside the reference's processes;
// startup: their start-up is taken off the reference.
void TimeAdd(benchmark::State &state, const BenchBoard &board,
             const std::vector<FileRecord> &entries, const std::vector<std::string> &args,
             const std::vector<Command> &reference, bool startup) {
    InBoard here(board);
    Command add = {VfeditBinary(), "add", "--min-age", "0"};
    add.insert(add.end(), args.begin(), args.end());
    double vfedit = 0, referenceSeconds = 0, startupSeconds = 0;
    for (auto _ : state) {
        if (!WriteDataFile(board / ListDataFile, entries)) state.SkipWithError("the data file");
        const double spent = TimeProcess(add, 0);
        state.SetIterationTime(spent);
        vfedit += spent;
        referenceSeconds += TimeProcesses(reference);
        if (startup) startupSeconds += StartupSeconds(2);
    }
    ReportFigure(state, vfedit, referenceSeconds, startupSeconds);
}

void AddWithoutDescriptions(benchmark::State &state) {
    BenchBoard board;
    WriteListBoard(board, 0);
    const std::vector<FileRecord> entries = BenchEntries(Entries);
    for (int i = 1; i <= NewFiles; ++i)
        if (!WriteHostFile(board / NewName('N', i), "x")) state.SkipWithError("writing the files");
    TimeAdd(state, board, entries, {"--no-describe"},
            {{"ls", "-l", board / "FILES"}, {"cat", board / ListDataFile}}, true);
}
BENCHMARK(AddWithoutDescriptions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void AddWithDescriptions(benchmark::State &state) {
    BenchBoard board;
    WriteListBoard(board, 0);
    std::vector<Command> reference;
    for (int i = 1; i <= NewZips; ++i) {
        const std::string zip = board / NewName('Z', i);
        if (!WriteArchive(
                zip, ArchiveKind::Zip,
                {{"PROGRAM.EXE", std::string(2000, 'p')},
                 {"FILE_ID.DIZ", "Upload " + std::to_string(i) + "\r\nof the night\r\n"}}))
            state.SkipWithError("writing the archives");
        reference.push_back({"unzip", "-p", zip, "FILE_ID.DIZ"});
    }
    TimeAdd(state, board, {}, {}, reference, false);
}
BENCHMARK(AddWithDescriptions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A FILES.BBS as boards write it: a size and date column, continuation lines
// on every tenth entry; the new files' lines are spread through it.
std::string FilesBbs() {
    std::string list;
    char line[160];
    for (int n = 1; n <= ListLines; ++n) {
        const bool ours = n % (ListLines / ListedFiles) == 0;
        std::snprintf(line, sizeof line, "%c%06d.ZIP  %7d  03-05-95  Upload %d of the night\r\n",
                      ours ? 'B' : 'O', ours ? n / (ListLines / ListedFiles) : n, 1000 + n, n);
        list += line;
        if (n % 10 == 0) list += "                             | and more about it\r\n";
    }
    return list;
}

void AddFromFilesBbs(benchmark::State &state) {
    BenchBoard board;
    WriteListBoard(board, 0);
    for (int i = 1; i <= ListedFiles; ++i)
        if (!WriteHostFile(board / NewName('B', i), "not an archive"))
            state.SkipWithError("writing the files");
    if (!WriteHostFile(board / "FILES/FILES.BBS", FilesBbs())) state.SkipWithError("the list");
    TimeAdd(state, board, {}, {},
            {{"cat", board / "FILES/FILES.BBS"}, {"ls", "-l", board / "FILES"}}, true);
}
BENCHMARK(AddFromFilesBbs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
