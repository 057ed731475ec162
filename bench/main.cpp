// bench_vfedit: every benchmark of vfedit, then the table of its figures. The
// usual Google Benchmark flags apply (--benchmark_filter picks figures);
// "--peak-of" is its own use as the spawner of a process whose memory is
// measured (processes.h).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_support.h"
#include "figure_table.h"
#include "processes.h"

int main(int argc, char **argv) {
    if (const int status = RunForPeak(argc, argv); status >= 0) return status;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool allMet = PrintFigureTable(reporter, BoardsDirectory(), stdout);
    std::printf("\n%s\n", allMet ? "Every measured figure met its goal."
                                 : "Some figures missed their goals (MISS above).");
    return 0;
}
