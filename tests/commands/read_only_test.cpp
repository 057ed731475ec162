// The commands change nothing of the board: every file byte for byte as it
// was afterwards, every open the DOS layer was asked for one for reading only,
// and read-only area directory and data files read all the same.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "commands/check.h"
#include "commands/list.h"
#include "commands/report_board.h"
#include "support/seam_skip.h"

namespace {

// A board with something of every sort to look at: a missing file, a file
// without an entry, two files of one size to compare.
void Spoil(CleanBoard &board) {
    std::filesystem::remove(board.Path("FILES/UTIL/B.ZIP"));
    board.WriteFile("FILES/UTIL/NEW.ZIP", 5);
    board.WriteFile("FILES/CAFE/D.ZIP", 300);
    board.Cafe[0].ByteSize.Set(300);
    board.Rewrite();
}

TEST(ReadOnly, EveryFileOfTheBoardAsItWas) {
    CleanBoard board;
    Spoil(board);
    const auto before = BoardPicture(board);
    const std::vector<std::vector<std::string>> runs = {{"check"},
                                                        {"check", "--content", "--json"},
                                                        {"list", "--offline"},
                                                        {"list", "--format", "csv"},
                                                        {"list", "--format", "json"}};
    for (const auto &args : runs) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        const CommandRun run = RunVfedit(board, args);
        EXPECT_LE(run.Status, 1) << run.Err;
        EXPECT_EQ(BoardPicture(board), before);
    }
}

TEST(ReadOnly, EveryOpenIsForReadingOnly) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    CleanBoard board;
    Spoil(board);
    const CommandRun run = RunInChild(board.Dir.Path, [] {
        CheckOptions check;
        check.Content = true;
        ListOptions list;
        list.Offline = true;
        return RunCheckCommand(check) * 10 + RunListCommand(list);
    });
    EXPECT_EQ(run.Status, 10) << run.Err;
    std::vector<std::string> opened;
    for (const auto &[path, flags] : run.Opens) {
        EXPECT_EQ(flags & O_ACCMODE, O_RDONLY) << path;
        EXPECT_EQ(flags & (O_CREAT | O_TRUNC | O_APPEND), 0) << path;
        opened.push_back(std::filesystem::path(path).filename().string());
    }
    // The opens are the board's files, and the two files whose contents were compared.
    for (const char *name :
         {"areadir.1", "areadir.2", "UTIL.dir", "GAMES.dir", "CAFE.dir", "C.ZIP", "D.ZIP"})
        EXPECT_NE(std::find(opened.begin(), opened.end(), name), opened.end()) << name;
#endif
}

TEST(ReadOnly, ReadOnlyAreaDirectoryAndDataFilesAreRead) {
    CleanBoard board;
    const std::string listing = RunVfedit(board, {"list"}).Out;
    for (const char *name :
         {"areadir.1", "areadir.2", "DATA/UTIL.dir", "DATA/GAMES.dir", "DATA/CAFE.dir"})
        ASSERT_EQ(::chmod(board.Path(name).c_str(), 0444), 0) << name;
    // Read whole; only the editor, which opens an area directory file for
    // reading and writing, would show no file areas, and the check says so.
    const CommandRun check = RunVfedit(board, {"check"});
    EXPECT_EQ(check.Status, 1) << check.Out;
    EXPECT_EQ(SummaryCount(check.Out, "not-shown"), 2) << check.Out;
    EXPECT_EQ(SummaryCount(check.Out, "path"), 0);
    EXPECT_EQ(SummaryCount(check.Out, "damage"), 0);
    EXPECT_NE(check.Out.find("Summary: 2 conferences, 3 areas, 4 entries"), std::string::npos);
    const CommandRun list = RunVfedit(board, {"list"});
    EXPECT_EQ(list.Status, 0);
    EXPECT_EQ(list.Out, listing);
}

} // namespace
