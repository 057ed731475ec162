// The built program in tmux, as the operator runs it: the bytes it sends to
// the terminal for one Down key in a 2000-row file list, beside those of a
// full redraw of the same screen (after a resize); and its peak resident
// memory with that list open, beside the same process on the conference menu.
// The bytes are those the pane's program writes, as tmux's pipe-pane hands
// them on; the memory is the kernel's high-water mark (VmHWM).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <thread>

#include "bench_support.h"
#include "e2e/tmux_session.h"
#include "processes.h"

namespace {

using namespace std::chrono_literals;

bool OpenList(TmuxSession &tmux, std::string &problem) {
    PaneScreen screen;
    if (!tmux.SendKeys({"Enter"}) || !tmux.WaitForText("Area Description", screen) ||
        !tmux.SendKeys({"Enter"}) || !tmux.WaitForText("Total Files: 2000", screen)) {
        problem = "no file list:\n" + screen.Picture();
        return false;
    }
    return true;
}

// What the pane's program writes, appended to a file by pipe-pane.
struct PaneOutput {
    std::string File;

    bool Start(const TmuxSession &tmux, const std::string &file) {
        File = file;
        return RunProcess({"tmux", "-L", tmux.Socket, "-f", "/dev/null", "pipe-pane", "-O", "-t",
                           "e2e", "cat >> '" + file + "'"});
    }

    std::int64_t Size() const {
        struct stat st;
        return ::stat(File.c_str(), &st) == 0 ? st.st_size : 0;
    }

    // The bytes written since from, once the output has grown and then been
    // quiet for a while; -1 when nothing came.
    std::int64_t BytesAfter(std::int64_t from) const {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::int64_t size = Size();
        auto quietSince = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
            const std::int64_t now = Size();
            if (now != size) {
                size = now;
                quietSince = std::chrono::steady_clock::now();
            } else if (size > from && std::chrono::steady_clock::now() - quietSince > 200ms) {
                return size - from;
            }
        }
        return -1;
    }
};

// Bytes of one event: what act makes the program write.
template <typename Act> std::int64_t BytesOf(const PaneOutput &output, Act act) {
    const std::int64_t before = output.Size();
    if (!act()) return -1;
    return output.BytesAfter(before);
}

void TerminalDownKey(benchmark::State &state, bool scrolling) {
    BenchBoard board;
    WriteListBoard(board, 30000);
    TmuxSession tmux;
    PaneOutput output;
    std::string problem;
    if (!StartOnMenu(tmux, board, problem) || !OpenList(tmux, problem) ||
        !output.Start(tmux, board / "pane.out")) {
        state.SkipWithError(problem.empty() ? "pipe-pane" : problem.c_str());
        return;
    }
    // The list shows 19 rows: 18 Down keys move the highlight down to the last
    // of them, the next ones scroll the list.
    constexpr int Keys = 18;
    double down = 0, redraw = 0;
    for (auto _ : state) {
        for (int k = 0; scrolling && k < Keys; ++k)
            if (BytesOf(output, [&] { return tmux.SendKeys({"Down"}); }) < 0)
                state.SkipWithError("no output for Down");
        for (int k = 0; k < Keys; ++k) {
            const std::int64_t bytes = BytesOf(output, [&] { return tmux.SendKeys({"Down"}); });
            if (bytes < 0) state.SkipWithError("no output for Down");
            down += static_cast<double>(bytes) / Keys;
        }
        const std::int64_t taller = BytesOf(output, [&] { return tmux.Resize(80, 26); });
        const std::int64_t back = BytesOf(output, [&] { return tmux.Resize(80, 25); });
        if (taller < 0 || back < 0) state.SkipWithError("no output for a resize");
        redraw += static_cast<double>(taller + back) / 2;
        if (BytesOf(output, [&] { return tmux.SendKeys({"Home"}); }) < 0)
            state.SkipWithError("no output for Home");
        state.SetIterationTime(1);
    }
    ReportFigure(state, down, redraw, 0);
}

void TerminalDownMoves(benchmark::State &state) {
    TerminalDownKey(state, false);
}
BENCHMARK(TerminalDownMoves)->UseManualTime()->Iterations(2);

void TerminalDownScrolls(benchmark::State &state) {
    TerminalDownKey(state, true);
}
BENCHMARK(TerminalDownScrolls)->UseManualTime()->Iterations(2);

void PeakMemory(benchmark::State &state) {
    BenchBoard board;
    WriteListBoard(board, 30000);
    double vfedit = 0, reference = 0;
    for (auto _ : state) {
        TmuxSession tmux;
        std::string problem;
        int pid = 0;
        if (!StartOnMenu(tmux, board, problem) || !tmux.ProgramPid(pid)) {
            state.SkipWithError(problem.empty() ? tmux.Problem.c_str() : problem.c_str());
            return;
        }
        const double onMenu = PeakResident(pid);
        if (!OpenList(tmux, problem)) {
            state.SkipWithError(problem.c_str());
            return;
        }
        reference += onMenu;
        vfedit += PeakResident(pid);
        state.SetIterationTime(1);
    }
    ReportFigure(state, vfedit, reference, 0);
}
BENCHMARK(PeakMemory)->UseManualTime()->Iterations(1);

} // namespace
