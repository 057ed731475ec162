// Moving a 1 GiB file across drives (copy in 8192-byte blocks, flushed to the
// disk, source erased) beside cp of the same file followed by sync of the copy,
// as a ratio measured in the same run. The file holds real data, not holes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "transfer/move_dos_file.h"

namespace {

constexpr std::size_t GiB = std::size_t(1) << 30;

bool WriteRealData(const std::string &path, std::size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<char> chunk(std::size_t(1) << 20);
    std::uint32_t x = 0x9E3779B9u;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t done = 0; done < size && out; done += chunk.size()) {
        for (char &c : chunk) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    return static_cast<bool>(out);
}

void MoveOneGibAcrossDrives(benchmark::State &state) {
    BenchBoard board;
    if (!WriteRealData(board / "FILES/BIG.ZIP", GiB)) state.SkipWithError("writing the file");
    std::filesystem::create_directories(board / "DRIVE_D/FILES");
    std::string home = std::filesystem::current_path();
    if (chdir(board.Path.c_str()) != 0) state.SkipWithError("chdir");
    StartBenchProgram({});
    // The file goes back and forth between C: and D:, so every move is a copy.
    const std::string names[2] = {"C:\\FILES\\BIG.ZIP", "D:\\FILES\\BIG.ZIP"};
    const std::string hosts[2] = {board / "FILES/BIG.ZIP", board / "DRIVE_D/FILES/BIG.ZIP"};
    int at = 0;
    double moveSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!MoveDosFile(names[at], names[1 - at], "BIG.ZIP")) state.SkipWithError("move");
        FinishDosFileMove();
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        at = 1 - at;
        const std::string copy = board / "COPY.ZIP";
        const double cp =
            TimeCommand("cp '" + hosts[at] + "' '" + copy + "' && sync '" + copy + "'", 1);
        std::remove(copy.c_str());
        state.SetIterationTime(spent.count());
        moveSeconds += spent.count();
        copySeconds += cp;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["move_s"] = moveSeconds / runs;
    state.counters["cp_sync_s"] = copySeconds / runs;
    state.counters["move_per_cp"] = moveSeconds / copySeconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(GiB));
    if (chdir(home.c_str()) != 0) state.SkipWithError("chdir back");
}
BENCHMARK(MoveOneGibAcrossDrives)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
