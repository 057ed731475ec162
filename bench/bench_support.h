// Boards for benchmarks: a temporary board directory (C: is the directory, D:
// its DRIVE_D folder) made once per benchmark and removed afterwards, the
// program state a screen needs to run in-process, and the counters through
// which every benchmark hands its figure to the table (figure_table.h).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "mkboard/board.h"

// Where boards are made: $TMPDIR, else /tmp. A move across drives needs some
// 2 GiB there at once.
std::string BoardsDirectory();

struct BenchBoard {
    std::string Path;
    BenchBoard();
    ~BenchBoard();
    BenchBoard(const BenchBoard &) = delete;
    BenchBoard &operator=(const BenchBoard &) = delete;
    std::string operator/(const std::string &below) const { return Path + "/" + below; }
};

// The current directory is the board's while one of these lives: the program
// resolves its drives and makes its swap files there.
struct InBoard {
    std::string Home;
    explicit InBoard(const BenchBoard &board);
    ~InBoard();
    InBoard(const InBoard &) = delete;
    InBoard &operator=(const InBoard &) = delete;
};

// count entries named F000001.ZIP ... in C:\FILES\, records of every field set.
std::vector<FileRecord> BenchEntries(int count);

// Conference 1 with one area, "Bench" (C:\FILES\, data file C:\DATA\BIG.dir),
// whose data file holds records entries; Areas[1] is that area.
void WriteListBoard(const BenchBoard &board, int records);
constexpr const char *ListDataFile = "DATA/BIG.dir";

// Start-up without the conference menu: the pick keys bound, the tables ready,
// the scripted terminal fed keys (its screens go nowhere).
void StartBenchProgram(const std::vector<std::uint16_t> &keys);

// A file of size bytes of real data (no holes), flushed to the disk so that
// its writing is over before anything is timed.
bool WriteRealData(const std::string &path, std::uint64_t size);

// The built vfedit (VFEDIT_BINARY in the environment names another).
std::string VfeditBinary();

// The built program started in the board, in tmux, on its conference menu;
// false with what went wrong.
struct TmuxSession;
bool StartOnMenu(TmuxSession &tmux, const BenchBoard &board, std::string &problem);

// Seconds since start.
double SecondsSince(std::chrono::steady_clock::time_point start);

// The figure's three values, summed over the iterations: vfedit's, the
// reference's, and the start-up cost that the reference's processes include
// (0 for a reference without one). The table divides by the iterations.
void ReportFigure(benchmark::State &state, double vfedit, double reference, double startup);
// A part of vfedit's value that the table shows on a row of its own.
void ReportPart(benchmark::State &state, const char *name, double sum);
