// The table `make bench` ends with. Every benchmark reports one figure through
// the counters of ReportFigure (vfedit's value, the reference's, the start-up
// its processes include); the reporter keeps them while the console shows the
// runs as usual, and PrintFigureTable sets each figure beside its reference
// and its goal. A figure whose benchmark did not run (filtered out, skipped
// with an error) is listed as not measured.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

struct FigureValues {
    double Vfedit = 0, Reference = 0, Startup = 0;
    std::string Error; // why the benchmark gave nothing
};

class FigureReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override;
    std::map<std::string, FigureValues> Figures; // by benchmark function name
};

// True when every measured figure met its goal.
bool PrintFigureTable(const FigureReporter &reporter, std::FILE *out);
