// Boards for benchmarks: a temporary board directory (C: is the directory, D:
// its DRIVE_D folder) made once per benchmark and removed afterwards, and the
// program state a screen needs to run on the scripted terminal in-process.
#pragma once

#include <string>
#include <vector>

#include "mkboard/board.h"

struct BenchBoard {
    std::string Path;
    BenchBoard();
    ~BenchBoard();
    BenchBoard(const BenchBoard &) = delete;
    BenchBoard &operator=(const BenchBoard &) = delete;
    std::string operator/(const std::string &below) const { return Path + "/" + below; }
};

// count entries named F000001.ZIP ... in C:\FILES\, records of every field set.
std::vector<FileRecord> BenchEntries(int count);

// Start-up without the conference menu: the pick keys bound, the tables ready,
// the scripted terminal fed keys (its screens go nowhere).
void StartBenchProgram(const std::vector<std::uint16_t> &keys);

// Seconds a shell command takes, the mean of its runs.
double TimeCommand(const std::string &command, int runs);
