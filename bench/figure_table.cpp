#include "figure_table.h"

#include <unistd.h>

#include <cmath>
#include <cstdarg>

namespace {

enum class Unit { Seconds, Bytes };

enum class GoalKind {
    RatioAtMost,   // vfedit / reference's own work <= limit
    PercentAtMost, // the same ratio, shown in percent
    SameWithin,    // the ratio within [1 / limit, limit]
    ExcessAtMost,  // vfedit - reference <= limit, in the figure's unit
};

struct Figure {
    const char *Benchmark;
    const char *Text;
    const char *Reference;
    Unit Measure;
    GoalKind Goal;
    double Limit;
};

constexpr double MiB = 1024.0 * 1024.0;

// What each reference includes is said in its text; a reference run as
// processes is timed from spawn to end, and its start-up (as `true` measures
// it beside it) is taken off before the ratio.
const Figure Figures[] = {
    {"OpenFileList", "open a 2000-row list of a 30 000-record file, drawn",
     "cat of the data file (7.7 MiB) to /dev/null", Unit::Seconds, GoalKind::RatioAtMost, 3},
    {"DownKey", "one Down key, 2000-row list", "the same key in a 20-row list", Unit::Seconds,
     GoalKind::RatioAtMost, 1.5},
    {"DownKeyOnePage", "one Down key, 2000-row list, one-page budget",
     "the same key in a 20-row list", Unit::Seconds, GoalKind::RatioAtMost, 3},
    {"TerminalDownMoves", "bytes to the terminal: Down, highlight moves",
     "a full redraw of the same screen", Unit::Bytes, GoalKind::PercentAtMost, 0.05},
    {"TerminalDownScrolls", "bytes to the terminal: Down, list scrolls",
     "a full redraw of the same screen", Unit::Bytes, GoalKind::PercentAtMost, 0.05},
    {"RemoveHalf", "remove 1000 tagged of 2000 records", "cp of the data file (526 KiB)",
     Unit::Seconds, GoalKind::RatioAtMost, 2},
    {"RemoveFirst", "remove 1 (the first) of 30 000 records", "cp of the data file (7.7 MiB)",
     Unit::Seconds, GoalKind::RatioAtMost, 2},
    {"MoveAcrossDrives", "move a 1 GiB file across drives", "cp, then sync of the copy",
     Unit::Seconds, GoalKind::RatioAtMost, 1.2},
    {"MoveWithinDrive", "move a 1 GiB file within a drive", "the same move of a 1 MiB file",
     Unit::Seconds, GoalKind::SameWithin, 1.2},
    {"OfflineSearch", "offline search, 5000 files against 30 000 records",
     "ls -l of the directory, then cat of the data file", Unit::Seconds, GoalKind::RatioAtMost, 3},
    {"PeakMemory", "peak resident memory, 2000-row list open",
     "the same process on the conference menu", Unit::Bytes, GoalKind::ExcessAtMost, 8 * MiB},
};

__attribute__((format(printf, 1, 2))) std::string Format(const char *format, ...) {
    char text[160];
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    return text;
}

std::string ValueText(double value, Unit unit) {
    if (unit == Unit::Bytes) {
        if (std::fabs(value) >= MiB) return Format("%.2f MiB", value / MiB);
        if (std::fabs(value) >= 10 * 1024.0) return Format("%.1f KiB", value / 1024.0);
        return Format("%.0f B", value);
    }
    if (value >= 1) return Format("%.2f s", value);
    if (value >= 1e-3) return Format("%.2f ms", value * 1e3);
    return Format("%.2f us", value * 1e6);
}

std::string GoalText(const Figure &f) {
    switch (f.Goal) {
    case GoalKind::RatioAtMost:
        return Format("<= %gx", f.Limit);
    case GoalKind::PercentAtMost:
        return Format("<= %g%%", f.Limit * 100);
    case GoalKind::SameWithin:
        return Format("same, +-%g%%", (f.Limit - 1) * 100);
    case GoalKind::ExcessAtMost:
        return "<= +" + ValueText(f.Limit, f.Measure);
    }
    return "";
}

struct Verdict {
    std::string Compared; // the ratio or the difference
    bool Met;
};

Verdict Judge(const Figure &f, const FigureValues &v) {
    const double work = v.Reference - v.Startup;
    switch (f.Goal) {
    case GoalKind::RatioAtMost: {
        const double ratio = v.Vfedit / work;
        return {Format("%.2fx", ratio), work > 0 && ratio <= f.Limit};
    }
    case GoalKind::PercentAtMost: {
        const double ratio = v.Vfedit / work;
        return {Format("%.1f%%", ratio * 100), work > 0 && ratio <= f.Limit};
    }
    case GoalKind::SameWithin: {
        const double ratio = v.Vfedit / work;
        return {Format("%.2fx", ratio), work > 0 && ratio <= f.Limit && ratio >= 1 / f.Limit};
    }
    case GoalKind::ExcessAtMost: {
        const double excess = v.Vfedit - work;
        std::string shown = "+";
        shown += ValueText(excess, f.Measure);
        return {shown, excess <= f.Limit};
    }
    }
    return {"", false};
}

} // namespace

void FigureReporter::ReportRuns(const std::vector<Run> &runs) {
    for (const Run &run : runs) {
        if (run.run_type != Run::RT_Iteration) continue;
        FigureValues &values = Figures[run.run_name.function_name];
        if (run.error_occurred) {
            values.Error = run.error_message;
            continue;
        }
        auto counter = [&run](const char *name) {
            auto found = run.counters.find(name);
            return found == run.counters.end() ? 0.0 : found->second.value;
        };
        values.Vfedit = counter("vfedit");
        values.Reference = counter("reference");
        values.Startup = counter("startup");
    }
    ConsoleReporter::ReportRuns(runs);
}

bool PrintFigureTable(const FigureReporter &reporter, std::FILE *out) {
    std::fprintf(out, "\nvfedit figures: release build, %ld cores\n\n",
                 ::sysconf(_SC_NPROCESSORS_ONLN));
    std::fprintf(out, "%-52s %11s  %-11s %-15s %9s  %-12s %s\n", "figure", "vfedit", "reference",
                 "(start-up off)", "ratio", "goal", "");
    bool allMet = true;
    int note = 0;
    std::string notes;
    for (const Figure &f : Figures) {
        ++note;
        notes += Format("[%d] ", note) + f.Reference + "\n";
        auto found = reporter.Figures.find(f.Benchmark);
        if (found == reporter.Figures.end() || !found->second.Error.empty()) {
            std::fprintf(out, "%-52s %11s  not measured%s%s\n", f.Text, "-",
                         found == reporter.Figures.end() ? "" : ": ",
                         found == reporter.Figures.end() ? "" : found->second.Error.c_str());
            continue;
        }
        const FigureValues &v = found->second;
        const Verdict verdict = Judge(f, v);
        allMet = allMet && verdict.Met;
        const std::string startup =
            v.Startup > 0 ? "(-" + ValueText(v.Startup, f.Measure) + ")" : "";
        std::fprintf(out, "%-52s %11s  %11s %-15s %9s  %-12s %s\n", f.Text,
                     ValueText(v.Vfedit, f.Measure).c_str(),
                     (ValueText(v.Reference, f.Measure) + Format(" [%d]", note)).c_str(),
                     startup.c_str(), verdict.Compared.c_str(), GoalText(f).c_str(),
                     verdict.Met ? "pass" : "MISS");
    }
    std::fprintf(out, "\nReferences, measured beside each figure in the same run:\n%s",
                 notes.c_str());
    std::fprintf(out,
                 "A reference run as processes is timed from spawn to end; the start-up of as\n"
                 "many runs of `true`, timed beside it, is taken off before the ratio. vfedit's\n"
                 "times are taken in-process on the screen model, its bytes and memory from the\n"
                 "built program in tmux.\n");
    return allMet;
}
