#include "bench_support.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "kit/keys.h"
#include "kit/pick.h"
#include "kit/string_table.h"
#include "kit/terminal_script.h"

BenchBoard::BenchBoard() {
    std::string pattern = "/tmp/vfedit-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    Path = pattern;
    if (!MapDrive(Path, 'c', "..") || !MapDrive(Path, 'd', "../DRIVE_D"))
        throw std::runtime_error("drive map");
}

BenchBoard::~BenchBoard() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
}

std::vector<FileRecord> BenchEntries(int count) {
    std::vector<FileRecord> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "F%06d.ZIP", i % 1000000);
        entries.push_back(MakeEntry({.DosName = name, .FilePath = "C:\\FILES\\",
                                     .Description = "A benchmark entry with a description of some length",
                                     .ByteSize = 1000 + i, .UploadStamp = Stamp(1995, 1 + i % 12, 1 + i % 28),
                                     .ValidationStamp = Stamp(1995, 1, 1), .Uploader = "Bench",
                                     .DiskNumber = 1, .DiskCount = 1}));
    }
    return entries;
}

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

double TimeCommand(const std::string &command, int runs) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}
