// The file list in-process: opening a 2000-row list from a 30 000-record data
// file and drawing it, beside cat of the data file; and one Down key in a
// 2000-row list, with the table wholly in RAM and with one page of it, beside
// the same key in a 20-row list.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "board/area_dir.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "processes.h"
#include "screens/filebase/file_list.h"
#include "tui/keys.h"
#include "tui/pick.h"
#include "tui/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

void OpenFileList(benchmark::State &state) {
    BenchBoard board;
    WriteListBoard(board, 30000);
    InBoard here(board);
    const Command cat = {"cat", board / ListDataFile};
    double vfedit = 0, reference = 0, startup = 0;
    for (auto _ : state) {
        StartBenchProgram({KeyEsc}); // the list is drawn, then left at once
        const auto start = Clock::now();
        FileList(1);
        const double spent = SecondsSince(start);
        state.SetIterationTime(spent);
        vfedit += spent;
        reference += TimeProcesses({cat});
        startup += StartupSeconds(1);
    }
    ReportFigure(state, vfedit, reference, startup);
}
BENCHMARK(OpenFileList)->UseManualTime()->Unit(benchmark::kMillisecond);

// Answers each key wait of a pick with Down until the last row, then Home, and
// so on; times each Down from the moment it is given to the next key wait,
// which is all the pick does for it. The screen goes nowhere.
struct KeyTimer final : Terminal {
    int Rows = 0;
    int Wanted = 0; // Down keys to time; then Esc
    int Timed = 0;
    int Row = 1;
    bool DownGiven = false;
    Clock::time_point Given;
    double Seconds = 0;

    std::uint16_t ReadKeyWord(const ScreenState &) override {
        const auto now = Clock::now();
        if (DownGiven) {
            const std::chrono::duration<double> spent = now - Given;
            Seconds += spent.count();
            ++Timed;
        }
        DownGiven = false;
        if (Timed >= Wanted) return KeyEsc;
        if (Row == Rows) {
            Row = 1;
            return KeyHome;
        }
        ++Row;
        DownGiven = true;
        Given = Clock::now();
        return KeyDown;
    }
    void Show(const ScreenState &) override {}
    void Beep() override {}
    void Finish(const ScreenState &, int) override {}
};

// The file list's table of rows entries within the RAM budget, shown by the
// file list's pick; seconds per Down key over keys of them.
struct ListUnderTest {
    StringTable *Table = nullptr;
    int Rows;

    ListUnderTest(int rows, std::int32_t budget, const char *swapFile) : Rows(rows) {
        // As CreateFileTable makes it, with the budget of the figure.
        CreateStringTable(Table, FileTableRows, FileTableColumns, 256, swapFile, budget);
        FileTable = Table;
        std::vector<FileRecord> entries = BenchEntries(rows);
        for (int r = 1; r <= rows; ++r)
            SetFileRow(static_cast<std::uint16_t>(r), entries[static_cast<std::size_t>(r - 1)]);
    }
    ~ListUnderTest() { DisposeStringTable(Table, true); }

    double SecondsPerDown(int keys) {
        FileTable = Table;
        KeyTimer timer;
        timer.Rows = Rows;
        timer.Wanted = keys;
        UseTerminal(&timer);
        std::uint16_t choice = 1;
        PickWindow(FileRowText, static_cast<std::uint16_t>(Rows), 2, 4, 79, 24, true, PickColours,
                   "", choice);
        return timer.Seconds / timer.Timed;
    }
};

void TimeDownKey(benchmark::State &state, std::int32_t bigBudget) {
    BenchBoard board;
    InBoard here(board);
    StartBenchProgram({});
    PickSearchMode = 4;
    ListMode = 0;
    ListUnderTest big(2000, bigBudget, "filer.vxa");
    ListUnderTest small(20, FreeHeap() - 1000, "small.vxa");
    constexpr int Keys = 1999; // the big list from its first row to its last
    double vfedit = 0, reference = 0;
    for (auto _ : state) {
        const double perKey = big.SecondsPerDown(Keys);
        state.SetIterationTime(perKey * Keys);
        vfedit += perKey;
        reference += small.SecondsPerDown(Keys);
    }
    ReportFigure(state, vfedit, reference, 0);
}

void DownKey(benchmark::State &state) {
    TimeDownKey(state, FreeHeap() - 1000);
}
BENCHMARK(DownKey)->UseManualTime()->Unit(benchmark::kMicrosecond);

void DownKeyOnePage(benchmark::State &state) {
    TimeDownKey(state, StringTablePageBytes);
}
BENCHMARK(DownKeyOnePage)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
