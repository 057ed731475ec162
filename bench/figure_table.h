// The table `make bench` ends with. Every benchmark reports its figure through
// counters (ReportFigure: vfedit's value, the reference's, the start-up its
// processes include, and any parts of vfedit's value); the reporter keeps them,
// saying on stderr what it has measured as it goes, and PrintFigureTable sets
// each figure beside its reference and its goal on stdout. A figure whose
// benchmark did not run (filtered out, or stopped with an error) is listed as
// not measured.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

struct FigureValues {
    std::map<std::string, double> Counters; // per iteration
    std::string Error;                      // why the benchmark gave nothing
};

class FigureReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context &context) override;
    void ReportRuns(const std::vector<Run> &runs) override;
    std::map<std::string, FigureValues> Figures; // by benchmark function name
};

// True when every measured figure met its goal. boardsIn: where the benchmarks'
// boards were made.
bool PrintFigureTable(const FigureReporter &reporter, const std::string &boardsIn, std::FILE *out);
