/*
 * Sets up and clears away what a benchmark needs: a temporary board directory, invented entries
 * and filler files, the pick keys, and the counters that carry the results. A benchmark makes a
 * BenchBoard, fills it, and may then hold an InBoard while it runs. The InBoard must be declared
 * after the board, so that it is destroyed first and the process has left the directory before it
 * is removed. The current directory and Areas belong to the whole process, so one board is in use
 * at a time.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "board/area_dir.h"
#include "dos/string_table.h"
#include "e2e/tmux_session.h"
#include "tui/keys.h"
#include "tui/pick.h"
#include "tui/terminal_script.h"

// A TMPDIR that is set but empty counts as unset.
std::string BoardsDirectory() {
    const char *named = std::getenv("TMPDIR");
    return named && *named ? named : "/tmp";
}

BenchBoard::BenchBoard() {
    std::string pattern = BoardsDirectory() + "/vfedit-bench-XXXXXX";
    // mkdtemp overwrites the six X in place, so the pattern has to be a writable string; it holds
    // the real name only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    Path = pattern;
    if (!MapDrive(Path, 'c', "..") || !MapDrive(Path, 'd', "../DRIVE_D"))
        throw std::runtime_error("drive map");
}

BenchBoard::~BenchBoard() {
    // The error_code overload is used because an exception leaving a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
}

// Home is read before the chdir. If the chdir fails, the constructor throws, the destructor does
// not run, and the directory is unchanged.
InBoard::InBoard(const BenchBoard &board) : Home(std::filesystem::current_path()) {
    if (chdir(board.Path.c_str()) != 0) throw std::runtime_error("chdir " + board.Path);
}

InBoard::~InBoard() {
    if (chdir(Home.c_str()) != 0) std::perror("chdir back");
}

std::vector<FileRecord> BenchEntries(int count) {
    std::vector<FileRecord> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        char name[24];
        // The remainder keeps the number to six digits, so names repeat once count passes 999999.
        std::snprintf(name, sizeof name, "F%06d.ZIP", i % 1000000);
        // Months run 1 to 12 and days 1 to 28, so each date exists in any month: entry 27 gets
        // month 4, day 28.
        entries.push_back(
            MakeEntry({.DosName = name,
                       .FilePath = "C:\\FILES\\",
                       .Description = "A benchmark entry with a description of some length",
                       .ByteSize = 1000 + i,
                       .UploadStamp = Stamp(1995, 1 + i % 12, 1 + i % 28),
                       .ValidationStamp = Stamp(1995, 1, 1),
                       .Uploader = "Bench",
                       .DiskNumber = 1,
                       .DiskCount = 1}));
    }
    return entries;
}

void WriteListBoard(const BenchBoard &board, int records) {
    const AreaRecord area = MakeArea("Bench", "C:\\FILES\\", "C:\\DATA\\BIG");
    if (!WriteAreaDir(board / "areadir.1", {area}) ||
        !WriteDataFile(board / ListDataFile, BenchEntries(records)))
        throw std::runtime_error("writing the board");
    std::filesystem::create_directories(board / "FILES");
    Areas[1] = area;
}

// TimeF2 calls this before each reading, ahead of its clock, so every edit gets a fresh key script
// and the set-up is not timed.
void StartBenchProgram(const std::vector<std::uint16_t> &keys) {
    StartScriptedTerminal(keys, -1);
    InitPick();
    InitStringTables();
    BindPickKey(CmdTab, 1, KeyTab, 0);
    BindPickKey(CmdIns, 1, KeyIns, 0);
    BindPickKey(CmdDel, 1, KeyDel, 0);
    BindPickKey(CmdBracket, 1, 0x1A5B, 0);
    BindPickKey(CmdPeriod, 1, 0x342E, 0);
}

bool WriteRealData(const std::string &path, std::uint64_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::vector<char> chunk(std::size_t(1) << 20);
    // The seed must not be 0, since these shifts and xors would then yield only zeros. Being
    // fixed, it gives the same bytes on every run.
    std::uint32_t x = 0x9E3779B9u;
    bool ok = true;
    for (std::uint64_t done = 0; ok && done < size; done += chunk.size()) {
        for (char &c : chunk) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        // The last chunk is cut to what is left: 1.5 MiB is written as 1 MiB and then 512 KiB. A
        // short write counts as failure.
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - done));
        ok = ::write(fd, chunk.data(), n) == static_cast<ssize_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the condition so that the descriptor is released even after a failed
    // write.
    return ::close(fd) == 0 && ok;
}

std::string VfeditBinary() {
    const char *named = std::getenv("VFEDIT_BINARY");
    return named && *named ? named : VFEDIT_BUILT_BINARY;
}

bool StartOnMenu(TmuxSession &tmux, const BenchBoard &board, std::string &problem) {
    PaneScreen screen;
    if (!tmux.Start(board.Path, {VfeditBinary()})) {
        problem = tmux.Problem;
        return false;
    }
    if (!tmux.WaitForText("Choose Conference", screen)) {
        problem = "no conference menu:\n" + screen.Picture();
        return false;
    }
    return true;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count();
}

// Callers pass sums; kAvgIterations has the library divide them, so 0.4 s over 10 iterations is
// reported as 0.04. Judge looks the counters up by these names.
void ReportFigure(benchmark::State &state, double vfedit, double reference, double startup) {
    using benchmark::Counter;
    state.counters["vfedit"] = Counter(vfedit, Counter::kAvgIterations);
    state.counters["reference"] = Counter(reference, Counter::kAvgIterations);
    state.counters["startup"] = Counter(startup, Counter::kAvgIterations);
}

// The name must match a Counter in the figure table and differ from ReportFigure's three, which it
// would overwrite.
void ReportPart(benchmark::State &state, const char *name, double sum) {
    state.counters[name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
}
