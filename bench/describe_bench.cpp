// F2 in the record editor, as the operator gives it: the editor opened on the
// entry, F2, PgDn, run in-process on the scripted terminal, timed from the
// form's opening to its end, so the start of the reader's child process and
// of the programs it starts in turn is counted. A 1 GiB ZIP whose FILE_ID.DIZ
// is its last member beside `unzip -p` of that member (a process, its
// start-up counted, as the reader's is); the same of a 1 MiB ZIP beside that of the 1 GiB one,
// which the central directory makes the same; a 100 MiB ARJ whose FILE_ID.DIZ
// is its last member beside unar writing that member to /dev/null (a process,
// its start-up counted, as the reader's is). Each reading's child is made by
// the pre-started reader, started at the first F2 of a session; on their own
// rows, on an upload the reader does not read (a file of zeros), which it
// leaves at once: a reading's child, made, bounded, waited for and reaped; and
// the reader program started as a process of its own, as the pre-started
// reader is once. The archives store their filler as is, so making them costs
// little more than writing the bytes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "describe/describe.h"
#include "host/bounded_child.h"
#include "mkboard/archives.h"
#include "processes.h"
#include "screens/filebase/record_editor.h"
#include "tui/form.h"
#include "tui/keys.h"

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
    double vfedit = 0, reference = 0;
    for (auto _ : state) {
        const double spent = TimeF2("BIG.ZIP");
        if (spent < 0) state.SkipWithError("no description read");
        state.SetIterationTime(spent);
        vfedit += spent;
        reference += TimeProcesses({{"unzip", "-p", board / "FILES/BIG.ZIP", "FILE_ID.DIZ"}});
    }
    ReportFigure(state, vfedit, reference, 0);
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

// An ARJ of the filler then the DIZ, written by arj from files made here.
bool WriteArj(const BenchBoard &board, std::uint64_t filler) {
    const std::string work = board / "ARJWORK";
    std::string command = "mkdir -p '" + work + "' '" + (board / "FILES") + "' && cd '" + work +
                          "' && head -c " + std::to_string(filler) +
                          " /dev/urandom > DOOM.WAD && printf 'Doom v1.9 shareware\\r\\nid "
                          "Software\\r\\n' > FILE_ID.DIZ && arj a -y -m0 '" +
                          (board / "FILES/BIG.ARJ") +
                          "' DOOM.WAD FILE_ID.DIZ >/dev/null && cd .. && rm -rf '" + work + "'";
    return std::system(command.c_str()) == 0;
}

void DescribeBigArj(benchmark::State &state) {
    BenchBoard board;
    if (!WriteArj(board, 100 * MiB)) state.SkipWithError("writing the archive (arj)");
    InBoard here(board);
    double vfedit = 0, reference = 0;
    for (auto _ : state) {
        const double spent = TimeF2("BIG.ARJ");
        if (spent < 0) state.SkipWithError("no description read");
        state.SetIterationTime(spent);
        vfedit += spent;
        reference += TimeProcesses(
            {{"/usr/bin/unar", "-q", "-nr", "-o", "-", "-i", board / "FILES/BIG.ARJ", "1"}});
    }
    ReportFigure(state, vfedit, reference, 0);
}
BENCHMARK(DescribeBigArj)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);

// A reading's child on its own: made by the pre-started reader (started
// before the timing), bounded, given an upload that is no archive, waited for
// and reaped.
void DescribeServedChild(benchmark::State &state) {
    BenchBoard board;
    const std::string zeros = board / "ZEROS.BIN";
    if (!WriteHostFile(zeros, std::string(4096, '\0'))) state.SkipWithError("writing the file");
    const std::string program = FindHelperProgram("vfedit-describe");
    if (program.empty()) state.SkipWithError("no reader program");
    const int fd = ::open(zeros.c_str(), O_RDONLY | O_CLOEXEC);
    const auto read = [&] {
        ChildBounds bounds;
        bounds.Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        std::string output;
        return RunServedChild(program, {"65536", "4096"}, fd, bounds, {}, output);
    };
    if (read()) state.SkipWithError("the reader read zeros");
    double vfedit = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (read()) state.SkipWithError("the reader read zeros");
        const double spent = SecondsSince(start);
        state.SetIterationTime(spent);
        vfedit += spent;
    }
    ::close(fd);
    ReportFigure(state, vfedit, 0, 0);
}
BENCHMARK(DescribeServedChild)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// The reader program started as a child process of its own (as the
// pre-started reader is, once): started, bounded, given an upload that is no
// archive, waited for and reaped.
void DescribeChildStart(benchmark::State &state) {
    BenchBoard board;
    const std::string zeros = board / "ZEROS.BIN";
    if (!WriteHostFile(zeros, std::string(4096, '\0'))) state.SkipWithError("writing the file");
    const std::string program = FindHelperProgram("vfedit-describe");
    if (program.empty()) state.SkipWithError("no reader program");
    const int fd = ::open(zeros.c_str(), O_RDONLY | O_CLOEXEC);
    double vfedit = 0;
    for (auto _ : state) {
        ChildBounds bounds;
        bounds.Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        std::string output;
        const auto start = std::chrono::steady_clock::now();
        if (RunBoundedChild(program, {"65536", "4096"}, fd, bounds, {}, output))
            state.SkipWithError("the reader read zeros");
        const double spent = SecondsSince(start);
        state.SetIterationTime(spent);
        vfedit += spent;
    }
    ::close(fd);
    ReportFigure(state, vfedit, 0, 0);
}
BENCHMARK(DescribeChildStart)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace
