// No process of a reading outlives the program that asked for it: F2 in the
// editor, and vfedit add, on an ARC of 100 000 members, whose listing keeps
// lsar busy past the reading's deadline, the program ended meanwhile by
// SIGKILL or SIGTERM: no lsar of it is left 100 ms after.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "mkboard/dos_archives.h"
#include "support/processes.h"
#include "support/test_board.h"

namespace {

using namespace std::chrono_literals;

std::string CommandOf(int pid) {
    std::ifstream line("/proc/" + std::to_string(pid) + "/cmdline");
    std::string command;
    std::getline(line, command, '\0');
    return command;
}

// The lsar a reading started: a child of one of the program's children (the
// reading's own child; the pre-started reader has none of its own) that runs
// lsar, once it has started it, within the time.
std::vector<int> ListingsWithin(int program, std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    std::vector<int> found;
    while (found.empty() && std::chrono::steady_clock::now() < until) {
        for (const int child : ChildProcesses(program, false))
            for (const int below : ChildProcesses(child, false))
                if (CommandOf(below) == "/usr/bin/lsar") found.push_back(below);
        if (found.empty()) std::this_thread::sleep_for(5ms);
    }
    return found;
}

// Still running: there, and not ended waiting to be reaped.
bool Runs(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Those of pids that still run after the bound.
std::vector<int> LeftAfter(const std::vector<int> &pids, std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    std::vector<int> left;
    do {
        left.clear();
        for (const int pid : pids)
            if (Runs(pid)) left.push_back(pid);
        if (left.empty()) break;
        std::this_thread::sleep_for(2ms);
    } while (std::chrono::steady_clock::now() < until);
    return left;
}

// Conference 1, "Uploads", whose one entry is an ARC of 100 000 stored
// members of a byte each, then its FILE_ID.DIZ.
void WriteArcBoard(const TestBoard &board) {
    board.WriteAreas(1, {MakeArea("Uploads", "C:\\FILES\\", "C:\\DATA\\UP")});
    board.WriteEntries("DATA/UP.dir", {PlainEntry("MANY.ARC", 1)});
    DosArchiveMembers members;
    for (int k = 0; k < 100000; ++k) {
        char name[24];
        std::snprintf(name, sizeof name, "F%07d.TXT", k);
        members.push_back({name, "x"});
    }
    members.push_back({"FILE_ID.DIZ", "Many members\r\n"});
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/MANY.ARC"), ArcArchive(members)));
}

// The program, once its reading's lsar runs, ended by signal: the lsar that
// ran is gone 100 ms after, and the program ends with status.
void EndDuringTheListing(TmuxSession &tmux, int pid, int signal, int status) {
    const std::vector<int> listings = ListingsWithin(pid, 2500ms);
    ASSERT_FALSE(listings.empty()) << "no lsar";
    ASSERT_EQ(kill(pid, signal), 0);
    EXPECT_EQ(LeftAfter(listings, 100ms), std::vector<int>{}) << "an lsar is left";
    // After a kill nothing restores the terminal: the shell's line lands
    // wherever the cursor was, and may wrap.
    const std::string mark = std::string(ExitStatusMark) + std::to_string(status);
    PaneScreen screen;
    EXPECT_TRUE(tmux.WaitForScreen(
        [&](const PaneScreen &s) {
            std::string whole;
            for (int row = 1; row <= static_cast<int>(s.Rows.size()); ++row)
                whole += s.TextAt(1, row, 80);
            return whole.find(mark) != std::string::npos;
        },
        screen))
        << screen.Picture();
}

TEST(ReaderBoxE2E, NoListingOutlivesTheEditorKilledOrEndedDuringF2) {
    const struct { int Signal, Status; } ends[] = {{SIGKILL, 128 + SIGKILL}, {SIGTERM, 1}};
    for (const auto &end : ends) {
        SCOPED_TRACE(strsignal(end.Signal));
        TestBoard board;
        WriteArcBoard(board);
        TmuxSession tmux;
        PaneScreen screen;
        int pid = 0;
        ASSERT_TRUE(tmux.Start(board.Dir.Path, {VfeditBinary()}) &&
                    tmux.WaitForScreen(MenuShows, screen) && tmux.ProgramPid(pid))
            << tmux.Problem << screen.Picture();
        for (const char *shown : {"Area Description", "Total Files:    1", " DOS File Name:"})
            ASSERT_TRUE(tmux.SendKeys({"Enter"}) && tmux.WaitForText(shown, screen))
                << screen.Picture();
        ASSERT_TRUE(tmux.SendKeys({"F2"}));
        EndDuringTheListing(tmux, pid, end.Signal, end.Status);
    }
}

TEST(ReaderBoxE2E, NoListingOutlivesAddEndedDuringItsReading) {
    TestBoard board;
    WriteArcBoard(board);
    board.WriteEntries("DATA/UP.dir", {});
    TmuxSession tmux;
    // The upload was written a moment ago: entered at once, not left as still arriving.
    ASSERT_TRUE(tmux.Start(board.Dir.Path, {VfeditBinary(), "add", "--min-age", "0"}))
        << tmux.Problem;
    int pid = 0;
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (!tmux.ProgramPid(pid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    ASSERT_GT(pid, 0) << tmux.Problem;
    EndDuringTheListing(tmux, pid, SIGTERM, 128 + SIGTERM);
    EXPECT_EQ(board.ReadBytes("DATA/UP.dir"), "");
}

} // namespace
