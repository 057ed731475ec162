// vfedit add on the crafted uploads that make an unbounded archive reader run
// without end or grow without limit: each is read within the bound, entered
// without a description, and the file behind it is described; and a DIZ
// that would set the terminal's title or paint it, cleaned as F2 cleans it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/upload_board.h"
#include "mkboard/archives.h"
#include "mkboard/hostile_uploads.h"
#include "support/seam_skip.h"

namespace {

namespace fs = std::filesystem;

// The deadline of a reading, and room for a loaded machine and the sanitizers.
constexpr long BoundMs = 3000 + 2500;
constexpr long CeilingKiB = 384 * 1024;

std::chrono::steady_clock::time_point FoundAt;

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1;
}

// Says on standard error how long each area's files took to describe, and
// how large the run had grown by then.
void TimeEachArea(AddStep step, std::uint16_t, std::uint16_t area) {
    if (step == AddStep::Found) FoundAt = std::chrono::steady_clock::now();
    if (step != AddStep::Described) return;
    const auto took = std::chrono::steady_clock::now() - FoundAt;
    std::fprintf(
        stderr, "%u %lld %ld\n", unsigned{area},
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()),
        PeakKiB());
}

struct Case {
    std::string Name;
    std::string Upload; // the bytes of HOSTILE.ZIP; none for the FIFO
};

TEST(AddHostile, EachIsEnteredWithoutADescriptionWithinTheBoundAndTheNextIsDescribed) {
#ifndef VFEDIT_FAULT_SEAM
    // The run takes the add's step hook.
    GTEST_SKIP() << WithoutFaultSeam;
#endif
    std::vector<Case> cases;
    for (const HostileSample &sample : HostileUploads())
        cases.push_back({sample.Name, MakeHostileUpload(sample.Kind)});
    cases.push_back({"a FIFO", ""});
    TestBoard board;
    std::vector<AreaRecord> areas;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        areas.push_back(MakeArea(cases[k].Name, "C:\\FILES\\H" + n + "\\", "C:\\DATA\\H" + n));
        board.WriteEntries("DATA/H" + n + ".dir", {});
        const std::string dir = "FILES/H" + n + "/";
        fs::create_directories(board.Path(dir));
        if (cases[k].Upload.empty())
            ASSERT_EQ(mkfifo(board.Path(dir + "HOSTILE.ZIP").c_str(), 0666), 0);
        else
            ASSERT_TRUE(WriteHostFile(board.Path(dir + "HOSTILE.ZIP"), cases[k].Upload))
                << cases[k].Name;
        ASSERT_TRUE(WriteArchive(board.Path(dir + "NEXT.ZIP"), ArchiveKind::Zip,
                                 {{"FILE_ID.DIZ", "The file after " + n + "\r\n"}}));
    }
    board.WriteAreas(1, areas);
    QuietUploads(board, "FILES");
    auto before = LightPicture(board);

    const CommandRun run = RunAdd(board, {}, TimeEachArea);
    // The FIFO is left, and said: it can never be entered.
    EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
    const std::string fifoArea = std::to_string(cases.size());
    EXPECT_NE(run.Out.find("left: conference 1, area " + fifoArea +
                           " (a FIFO): HOSTILE.ZIP is a FIFO, not a file; it cannot be entered\n"),
              std::string::npos)
        << run.Out;

    std::istringstream timings(run.Err);
    unsigned area = 0;
    long ms = 0, peak = 0;
    std::size_t timed = 0;
    while (timings >> area >> ms >> peak) {
        ASSERT_GE(area, 1u);
        ASSERT_LE(area, cases.size());
        const std::string &name = cases[area - 1].Name;
        EXPECT_LT(ms, BoundMs) << name;
        EXPECT_GT(peak, 0) << name;
        EXPECT_LT(peak, CeilingKiB) << name;
        ++timed;
    }
    EXPECT_EQ(timed, cases.size()) << run.Err;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        const std::string path = "C:\\FILES\\H" + n + "\\";
        std::vector<FileRecord> expected;
        if (!cases[k].Upload.empty())
            expected.push_back(AddedEntry("HOSTILE.ZIP", path,
                                          static_cast<std::int64_t>(cases[k].Upload.size()),
                                          ClockStamp(static_cast<int>(k))));
        expected.push_back(AddedEntry(
            "NEXT.ZIP", path,
            static_cast<std::int64_t>(fs::file_size(board.Path("FILES/H" + n + "/NEXT.ZIP"))),
            ClockStamp(static_cast<int>(k)), "The file after " + n));
        EXPECT_EQ(board.ReadBytes("DATA/H" + n + ".dir"), EntryBytes(expected)) << cases[k].Name;
        before.erase("/DATA/H" + n + ".dir");
    }
    auto after = LightPicture(board);
    for (std::size_t k = 0; k < cases.size(); ++k)
        after.erase("/DATA/H" + std::to_string(k + 1) + ".dir");
    EXPECT_EQ(after, before);
}

// A DIZ that sets the terminal's title, paints in colour, runs past the
// entry's 80 characters and keeps an ANSI drawing's metadata behind Ctrl+Z.
TEST(AddHostile, ADescriptionIsCleanedAndCutAsF2CleansAndCutsIt) {
    TestBoard board;
    board.WriteAreas(1, {MakeArea("Uploads", "C:\\FILES\\UP\\", "C:\\DATA\\UP")});
    board.WriteEntries("DATA/UP.dir", {});
    ASSERT_TRUE(
        WriteArchive(board.Path("FILES/UP/TOOL.ZIP"), ArchiveKind::Zip,
                     {{"FILE_ID.DIZ", "\x1b]0;EVIL TITLE\x07\x1b[1;31mSuper Tool\x1b[0m v2.0\r\n"
                                      "  the best tool for every board sysop on the "
                                      "planet and beyond, honest\r\n\x1aSAUCE00 Art"}}));
    QuietUploads(board, "FILES");
    const CommandRun run = RunAdd(board, {});
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string text = "Super Tool v2.0 the best tool for every board sysop on the planet "
                             "and beyond,";
    EXPECT_EQ(run.Out, "added: conference 1, area 1 (Uploads): TOOL.ZIP, " +
                           std::to_string(fs::file_size(board.Path("FILES/UP/TOOL.ZIP"))) +
                           " bytes: " + text +
                           "\nSummary: 1 entry added in 1 area, 0 areas skipped, 0 files left\n");
    EXPECT_EQ(board.ReadBytes("DATA/UP.dir"),
              EntryBytes({AddedEntry(
                  "TOOL.ZIP", "C:\\FILES\\UP\\",
                  static_cast<std::int64_t>(fs::file_size(board.Path("FILES/UP/TOOL.ZIP"))),
                  ClockStamp(0), text)}));
}

} // namespace
