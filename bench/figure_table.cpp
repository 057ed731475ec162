/*
 * Turns the benchmarks' counters into a printed table that sets each figure against its goal.
 * FigureReporter stores the values under the benchmark's function name as runs finish;
 * PrintFigureTable then walks the static table in order, finds each row's values, has Judge
 * compare them and prints the row. The benchmarks must therefore have run with that reporter
 * before the table is printed. Plain strings tie the two sides together: a row whose Benchmark
 * matches no function counts as not measured, and a Counter that matches nothing reads as 0.
 */
#include "figure_table.h"

#include <sys/vfs.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>

namespace {

// Decides only how ValueText scales and labels a value; Judge compares the raw seconds or bytes.
enum class Unit { Seconds, Bytes };

// A new kind needs a case in both GoalText and Judge, and a place in PrintFigureTable's test for
// parts if it has no reference to show. The two ratio limits and SameWithin can pass only when the
// reference's own work is above zero.
enum class GoalKind {
    RatioAtMost,   // vfedit / the reference's own work <= limit
    PercentAtMost, // the same ratio, shown in percent
    SameWithin,    // the ratio within [1 / limit, limit]
    ExcessAtMost,  // vfedit - reference <= limit, in the figure's unit
    PartOfAbove,   // a part of the figure above, for the reader: no goal of its own
    PartAtMost,    // a part of the figure above whose value itself is <= limit
};

// Rows naming the same Benchmark share one set of counters, so the copy within MoveAcrossDrives is
// compared with the same reference and start-up as the whole move. Rows print in table order, so a
// part has to follow its figure.
struct Figure {
    const char *Benchmark;
    const char *Counter; // vfedit's value among the benchmark's counters
    const char *Text;
    // Becomes a numbered note below the table; empty for the part kinds, which get no note.
    const char *Reference;
    Unit Measure;
    GoalKind Goal;
    // A factor for the ratio kinds, with PercentAtMost written as a fraction (0.05 is shown as
    // 5%); seconds or bytes, as Measure says, for ExcessAtMost and PartAtMost; not read for
    // PartOfAbove.
    double Limit;
};

constexpr double MiB = 1024.0 * 1024.0;

// What each reference includes is said in its text.
const Figure Figures[] = {
    {"OpenFileList", "vfedit", "open a 2000-row list of a 30 000-record file, drawn",
     "cat of the data file (7.7 MiB) to /dev/null", Unit::Seconds, GoalKind::RatioAtMost, 3},
    {"DownKey", "vfedit", "one Down key in a 2000-row list",
     "the same key in a 20-row list, in-process", Unit::Seconds, GoalKind::RatioAtMost, 1.5},
    {"DownKeyOnePage", "vfedit", "one Down key in a 2000-row list, one-page budget",
     "the same key in a 20-row list (default budget)", Unit::Seconds, GoalKind::RatioAtMost, 3},
    {"TerminalDownMoves", "vfedit", "bytes to the terminal: Down, highlight moves",
     "a full redraw of the same screen (after a resize)", Unit::Bytes, GoalKind::PercentAtMost,
     0.05},
    {"TerminalDownScrolls", "vfedit", "bytes to the terminal: Down, list scrolls",
     "a full redraw of the same screen (after a resize)", Unit::Bytes, GoalKind::PercentAtMost,
     0.05},
    {"RemoveHalf", "vfedit", "remove 1000 tagged of 2000 records", "cp of the data file (526 KiB)",
     Unit::Seconds, GoalKind::RatioAtMost, 2},
    {"RemoveFirst", "vfedit", "remove 1 (the first) of 30 000 records",
     "cp of the data file (7.7 MiB)", Unit::Seconds, GoalKind::RatioAtMost, 2},
    {"DeleteHalfGuarded", "vfedit", "Del of 1000 of 2000 entries, locked, re-checked",
     "the same Del unguarded: no lock, no digest", Unit::Seconds, GoalKind::RatioAtMost, 1.1},
    {"OpenListGuarded", "vfedit", "open a 2000-row list, a digest per row",
     "the same list keeping no digest", Unit::Seconds, GoalKind::RatioAtMost, 1.1},
    {"MoveAcrossDrives", "vfedit", "move a 1 GiB file across drives",
     "mv of the file across filesystems, then sync", Unit::Seconds, GoalKind::RatioAtMost, 1.2},
    {"MoveAcrossDrives", "copy", "  of it: the copy, flushed", "", Unit::Seconds,
     GoalKind::PartOfAbove, 0},
    {"MoveAcrossDrives", "erase", "  of it: the erase of the source", "", Unit::Seconds,
     GoalKind::PartOfAbove, 0},
    {"MoveWithPlan", "vfedit", "move 1500 files within a drive, with its plan",
     "the same move without its plan file", Unit::Seconds, GoalKind::RatioAtMost, 1.2},
    {"DeleteWithPlan", "vfedit", "delete 1500 entries with their files, with its plan",
     "the same deletion without its plan file", Unit::Seconds, GoalKind::RatioAtMost, 1.2},
    {"MoveWithinDrive", "vfedit", "move a 1 GiB file within a drive",
     "the same move of a 1 MiB file", Unit::Seconds, GoalKind::SameWithin, 1.2},
    {"OfflineSearch", "vfedit", "offline search, 5000 files against 30 000 records",
     "ls -l of the directory, then cat of the data file", Unit::Seconds, GoalKind::RatioAtMost, 3},
    {"AddWithoutDescriptions", "vfedit", "add --no-describe: 5000 files, area of 27 000",
     "ls -l of the directory, then cat of the data file", Unit::Seconds, GoalKind::RatioAtMost, 3},
    {"AddWithDescriptions", "vfedit", "add: 1000 ZIPs, each with its FILE_ID.DIZ",
     "unzip -p of each DIZ, 1000 processes with their start-up", Unit::Seconds,
     GoalKind::RatioAtMost, 1},
    {"AddFromFilesBbs", "vfedit", "add: 2000 files described by a FILES.BBS",
     "cat of the list (20 000 entries), then ls -l of the directory", Unit::Seconds,
     GoalKind::RatioAtMost, 3},
    {"DescribeBigZip", "vfedit", "F2: FILE_ID.DIZ, last member of a 1 GiB ZIP",
     "unzip -p of the same member", Unit::Seconds, GoalKind::RatioAtMost, 2},
    {"DescribeAnySize", "vfedit", "F2: the same of a 1 GiB ZIP", "the same F2 on a 1 MiB ZIP",
     Unit::Seconds, GoalKind::SameWithin, 1.5},
    {"DescribeBigArj", "vfedit", "F2: FILE_ID.DIZ, last member of a 100 MiB ARJ",
     "unar of the same member to /dev/null", Unit::Seconds, GoalKind::RatioAtMost, 1.5},
    {"DescribeServedChild", "vfedit", "  of F2: a reading's child, made, bounded, reaped", "",
     Unit::Seconds, GoalKind::PartAtMost, 2e-3},
    {"DescribeChildStart", "vfedit", "  once a session: the reader program started", "",
     Unit::Seconds, GoalKind::PartOfAbove, 0},
    {"PeakMemory", "vfedit", "peak resident memory, 2000-row list open",
     "the same process on the conference menu", Unit::Bytes, GoalKind::ExcessAtMost, 8 * MiB},
    {"CheckBoard", "vfedit", "check, 50 areas x 2000 entries with their files",
     "cat of every data file (26 MiB), then ls -l of every area directory", Unit::Seconds,
     GoalKind::RatioAtMost, 1.5},
    {"CheckBoard", "ownStartup", "  of it: vfedit's start-up (vfedit --version)", "", Unit::Seconds,
     GoalKind::PartOfAbove, 0},
    {"ListBoard", "vfedit", "list of the same board, as text", "cat of every data file (26 MiB)",
     Unit::Seconds, GoalKind::RatioAtMost, 1.5},
    {"ListBoard", "ownStartup", "  of it: vfedit's start-up (vfedit --version)", "", Unit::Seconds,
     GoalKind::PartOfAbove, 0},
    {"ListBoardAsCsv", "vfedit", "list of the same board, as CSV",
     "cat of every data file (26 MiB)", Unit::Seconds, GoalKind::RatioAtMost, 2},
    {"ListBoardAsJson", "vfedit", "list of the same board, as JSON",
     "cat of every data file (26 MiB)", Unit::Seconds, GoalKind::RatioAtMost, 2},
    {"ListBoardAsFiles", "vfedit", "list of the same board, the files list for callers",
     "vfedit list of the same board, as text", Unit::Seconds, GoalKind::RatioAtMost, 1.5},
    {"ListBoardAsHtml", "vfedit", "list of the same board, the page for callers",
     "vfedit list of the same board, as text", Unit::Seconds, GoalKind::RatioAtMost, 2},
    {"ListBoardAsFilesBesideLookUps", "vfedit", "  the same, beside a listing that looks up too",
     "vfedit list --offline: each entry's file looked up", Unit::Seconds, GoalKind::RatioAtMost,
     1.5},
    {"CheckPeakMemory", "vfedit", "peak resident memory of that check",
     "the editor on the conference menu of that board", Unit::Bytes, GoalKind::ExcessAtMost,
     8 * MiB},
    {"CheckPeakMemory", "fewAreas", "  beside it: the check of 5 of the areas", "", Unit::Bytes,
     GoalKind::PartOfAbove, 0},
};

// The attribute lets the compiler check the arguments against the format; a std::string has to be
// passed as c_str(). The result is cut at 255 characters, so a note longer than that would also
// lose its newline.
__attribute__((format(printf, 1, 2))) std::string Format(const char *format, ...) {
    char text[256];
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    return text;
}

// Steps down to the unit that suits the size: 538624 bytes gives "526.0 KiB", 5000 bytes stays
// "5000 B", and 0.0025 s gives "2.50 ms".
std::string ValueText(double value, Unit unit) {
    if (unit == Unit::Bytes) {
        // The size is compared without its sign because Judge also passes differences: -2 MiB
        // should still print in MiB.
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
        // The text names the upper side only. Judge's lower bound is 1 / Limit, so 1.2 is shown as
        // +-20% and accepts ratios from about 0.83 to 1.2.
        return Format("same, +-%g%%", (f.Limit - 1) * 100);
    case GoalKind::ExcessAtMost:
        return Format("<= +%s", ValueText(f.Limit, f.Measure).c_str());
    case GoalKind::PartOfAbove:
        return "";
    case GoalKind::PartAtMost:
        return Format("<= %s", ValueText(f.Limit, f.Measure).c_str());
    }
    return "";
}

// A counter that was not reported reads as 0, so a missing start-up takes nothing off the
// reference.
double CounterOf(const FigureValues &v, const char *name) {
    auto found = v.Counters.find(name);
    return found == v.Counters.end() ? 0.0 : found->second;
}

struct Verdict {
    std::string Compared; // the ratio or the difference
    // PrintFigureTable tests only the first character: 'p' is a goal met, an empty string is not
    // judged, and anything else is a goal missed.
    const char *Result;   // "pass", "MISS" or ""
};

// Compares one row's value with the reference after its start-up is taken off. With vfedit at 40
// ms, the reference at 30 ms and start-up at 10 ms, the work is 20 ms and the ratio 2.00x, which
// passes a limit of 3 but misses one of 1.5.
Verdict Judge(const Figure &f, const FigureValues &v) {
    const double value = CounterOf(v, f.Counter);
    const double work = CounterOf(v, "reference") - CounterOf(v, "startup");
    // Start-up is timed separately, so the difference can come out at zero or below. The ratio is
    // then set to 0, and the work > 0 test in the verdicts keeps that 0 from passing as an
    // excellent result.
    const double ratio = work > 0 ? value / work : 0;
    auto verdict = [](bool met) { return met ? "pass" : "MISS"; };
    switch (f.Goal) {
    case GoalKind::RatioAtMost:
        return {Format("%.2fx", ratio), verdict(work > 0 && ratio <= f.Limit)};
    case GoalKind::PercentAtMost:
        return {Format("%.1f%%", ratio * 100), verdict(work > 0 && ratio <= f.Limit)};
    // Bounded on both sides, since the goal is that size makes no difference: with a limit of 1.5,
    // a ratio of 0.5 misses just as 2 does.
    case GoalKind::SameWithin:
        return {Format("%.2fx", ratio),
                verdict(work > 0 && ratio <= f.Limit && ratio >= 1 / f.Limit)};
    // Works on the difference, so it needs no work above zero. 20 MiB beside 14 MiB shows "+6.00
    // MiB" and passes a limit of 8 MiB; using less than the reference passes too.
    case GoalKind::ExcessAtMost:
        return {Format("+%s", ValueText(value - work, f.Measure).c_str()),
                verdict(value - work <= f.Limit)};
    // The ratio here is the part's share of the reference's work. The empty result keeps the row
    // out of the overall outcome.
    case GoalKind::PartOfAbove:
        return {Format("%.2fx", ratio), ""};
    // Looks at the value alone, so a benchmark that reports a reference of 0, as
    // DescribeServedChild does, can still be judged: 1.5 ms passes its limit of 2e-3 s.
    case GoalKind::PartAtMost:
        return {"", verdict(value <= f.Limit)};
    }
    return {"", ""};
}

// Used only for the table's heading, so a failed statfs gives "?" instead of stopping the report,
// and an unlisted type is shown by its number.
std::string FilesystemOf(const std::string &path) {
    struct statfs fs;
    if (::statfs(path.c_str(), &fs) != 0) return "?";
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:
        return "ext4";
    case 0x01021994:
        return "tmpfs";
    case 0x9123683E:
        return "btrfs";
    case 0x58465342:
        return "xfs";
    case 0x794C7630:
        return "overlayfs";
    default:
        return Format("filesystem 0x%lx", static_cast<unsigned long>(fs.f_type));
    }
}

} // namespace

// Returning true lets the library go on to run the benchmarks. Progress goes to stderr, apart from
// the table, which is written to the caller's stream.
bool FigureReporter::ReportContext(const Context &) {
    std::fprintf(stderr, "vfedit benchmarks: measuring each figure beside its reference...\n");
    return true;
}

void FigureReporter::ReportRuns(const std::vector<Run> &runs) {
    for (const Run &run : runs) {
        // Aggregates over repetitions, such as a mean or a deviation, come through here too; their
        // counters would overwrite the measured ones under the same name.
        if (run.run_type != Run::RT_Iteration) continue;
        // Inside this method Figures is the reporter's own map, which hides the table above. The
        // key is the bare function name, without the suffixes the library adds for iterations or
        // manual time, so that it equals a row's Benchmark.
        FigureValues &values = Figures[run.run_name.function_name];
        // No counters are taken from a failed run. The stored message alone makes PrintFigureTable
        // show the figure as not measured, even if another run of the same function gave values.
        if (run.error_occurred) {
            values.Error = run.error_message;
            std::fprintf(stderr, "  %-22s not measured: %s\n", run.run_name.function_name.c_str(),
                         run.error_message.c_str());
            continue;
        }
        // The library has already divided the averaged counters by the iterations, so these are
        // values for one iteration and need no further division.
        for (const auto &[name, counter] : run.counters)
            values.Counters[name] = counter.value;
        std::fprintf(stderr, "  %-22s %lld iterations\n", run.run_name.function_name.c_str(),
                     static_cast<long long>(run.iterations));
    }
}

// Returns true when no judged row missed its goal. Rows without a measurement leave the outcome as
// it is, so a run of a few chosen benchmarks is judged by those alone.
bool PrintFigureTable(const FigureReporter &reporter, const std::string &boardsIn, std::FILE *out) {
    std::fprintf(out, "\nvfedit figures: release build, %ld cores, boards in %s (%s)\n\n",
                 ::sysconf(_SC_NPROCESSORS_ONLN), boardsIn.c_str(), FilesystemOf(boardsIn).c_str());
    std::fprintf(out, "%-50s %10s  %15s %12s %8s  %-12s %s\n", "figure", "vfedit", "reference",
                 "start-up", "ratio", "goal", "");
    bool allMet = true;
    int note = 0;
    std::string notes;
    for (const Figure &f : Figures) {
        auto found = reporter.Figures.find(f.Benchmark);
        const bool part = f.Goal == GoalKind::PartOfAbove || f.Goal == GoalKind::PartAtMost;
        std::string reference;
        // Numbered before the check for a measurement, so a figure keeps the same note number
        // whichever benchmarks were run.
        if (!part) {
            ++note;
            notes += Format("[%d] %s\n", note, f.Reference);
        }
        // A figure without values still gets a line, with the error if there was one; a part
        // without values is left out.
        if (found == reporter.Figures.end() || !found->second.Error.empty()) {
            if (!part)
                std::fprintf(out, "%-50s %10s  not measured %s\n", f.Text, "-",
                             found == reporter.Figures.end() ? "" : found->second.Error.c_str());
            continue;
        }
        const FigureValues &v = found->second;
        const Verdict verdict = Judge(f, v);
        // One miss settles the outcome, but the loop goes on so that the remaining rows are still
        // printed.
        if (*verdict.Result) allMet = allMet && *verdict.Result == 'p';
        const double startup = CounterOf(v, "startup");
        if (!part)
            reference =
                Format("%s [%d]", ValueText(CounterOf(v, "reference"), f.Measure).c_str(), note);
        // The minus sign shows that this amount is taken off the reference beside it before the
        // ratio. The cell stays blank for parts and where no start-up was reported.
        const std::string startupText =
            !part && startup > 0 ? Format("-%s", ValueText(startup, f.Measure).c_str()) : "";
        std::fprintf(out, "%-50s %10s  %15s %12s %8s  %-12s %s\n", f.Text,
                     ValueText(CounterOf(v, f.Counter), f.Measure).c_str(), reference.c_str(),
                     startupText.c_str(), verdict.Compared.c_str(), GoalText(f).c_str(),
                     verdict.Result);
    }
    std::fprintf(out, "\nReferences, each measured beside its figure in the same run:\n%s",
                 notes.c_str());
    std::fprintf(out, "%s",
                 "A reference run as processes is timed from spawn to end, which includes their\n"
                 "start-up; as many runs of `true`, timed beside it, measure that start-up, and\n"
                 "it is taken off (the start-up column) before the ratio. vfedit's times are\n"
                 "taken in-process, on its screen model; its bytes and memory are those of the\n"
                 "built program running in tmux. The commands (check, list, add) are the\n"
                 "built program run as a process too, their start-up left in; so is unzip's\n"
                 "beside add and F2, whose readings are each a child process of the reader.\n");
    return allMet;
}
