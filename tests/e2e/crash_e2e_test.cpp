// The built program in tmux against the ends a move cannot take back: killed
// with SIGKILL in the middle of a 200 MB copy across drives and started
// again, it shows the interrupted move, finishes it on a key and goes on to
// the menu; keys typed while a long move runs are dropped when it is done; a
// file-size limit makes the copy fail with the runtime error, and the move is
// taken back.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "support/test_board.h"

namespace {

using namespace std::chrono_literals;

const char *const Partial = "DRIVE_D/FILES/.vfedit-part-BIG.ZIP";

std::vector<std::string> NamesOf(const std::vector<FileRecord> &entries) {
    std::vector<std::string> names;
    for (const FileRecord &e : entries)
        names.push_back(e.DosName.Text());
    return names;
}

// Conference 1, "Source" on C: with BIG.ZIP of size bytes and SMALL.ZIP;
// conference 2, "Dest" on D: with no entry.
void WriteBigBoard(const TestBoard &board, std::size_t size) {
    board.WriteAreas(1, {MakeArea("Source", "C:\\FILES\\", "C:\\DATA\\SRC")});
    board.WriteAreas(2, {MakeArea("Dest", "D:\\FILES\\", "C:\\DATA\\DST")});
    board.WriteEntries("DATA/SRC.dir", {PlainEntry("BIG.ZIP", static_cast<std::int32_t>(size)),
                                        PlainEntry("SMALL.ZIP", 10)});
    board.WriteEntries("DATA/DST.dir", {});
    ASSERT_TRUE(WriteBigFile(board.Path("FILES/BIG.ZIP"), size));
    board.WriteFile("FILES/SMALL.ZIP", 10);
    board.WriteFile("DRIVE_D/FILES/.keep", 0);
}

struct CrashSession {
    TestBoard Board;
    TmuxSession Tmux;
    PaneScreen Screen;

    bool Press(const std::string &key, std::string_view shown) {
        return Tmux.SendKeys({key}) && Tmux.WaitForText(shown, Screen);
    }
    // From the menu, BIG.ZIP tagged and moved to conference 2's area.
    bool StartMovingBig() {
        return Tmux.WaitForText("Choose Conference", Screen) && Press("1", "Area Description") &&
               Press("Enter", "Total Files:    2") && Press("Tab", "Tag Size: ") &&
               Press("IC", "Pick Destination Conference") && Press("2", "Pick Destination Area") &&
               Tmux.SendKeys({"Enter"});
    }
    // Until the copy under its temporary name holds more than bytes.
    bool CopyPasses(off_t bytes) {
        const auto deadline = std::chrono::steady_clock::now() + DefaultDeadline;
        while (HostFileSize(Board.Path(Partial)) <= bytes) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
};

constexpr std::size_t Big = 200u << 20;

TEST(CrashE2E, KilledDuringALongCopyTheMoveIsFinishedAtTheNextStart) {
    CrashSession c;
    WriteBigBoard(c.Board, Big);
    ASSERT_TRUE(c.Tmux.Start(c.Board.Dir.Path, {VfeditBinary()})) << c.Tmux.Problem;
    ASSERT_TRUE(c.StartMovingBig()) << c.Screen.Picture();
    ASSERT_TRUE(c.CopyPasses(20 << 20)) << "the copy never got going";
    int pid = 0;
    ASSERT_TRUE(c.Tmux.ProgramPid(pid)) << c.Tmux.Problem;
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    // Nothing restores the terminal after a kill, so the shell's line lands
    // wherever the cursor was, and may wrap.
    const auto killed = [](const PaneScreen &s) {
        std::string whole;
        for (int row = 1; row <= static_cast<int>(s.Rows.size()); ++row)
            whole += s.TextAt(1, row, 80);
        return whole.find(std::string(ExitStatusMark) + "137") != std::string::npos;
    };
    ASSERT_TRUE(c.Tmux.WaitForScreen(killed, c.Screen)) << c.Screen.Picture();
    // A partial copy under the temporary name, nothing under the file's own.
    EXPECT_LT(HostFileSize(c.Board.Path(Partial)), static_cast<off_t>(Big));
    EXPECT_FALSE(c.Board.Exists("DRIVE_D/FILES/BIG.ZIP"));

    TmuxSession again;
    ASSERT_TRUE(again.Start(c.Board.Dir.Path, {VfeditBinary()})) << again.Problem;
    ASSERT_TRUE(again.WaitForText("An Operation Was Interrupted", c.Screen)) << c.Screen.Picture();
    EXPECT_EQ(c.Screen.TextAt(12, 10, 29), "Function: Moving Tagged Files");
    EXPECT_EQ(c.Screen.TextAt(12, 13, 22), "    Done: 0 of 1 Files");
    EXPECT_EQ(c.Screen.TextAt(12, 16, 25), "Press a Key to Finish It.");
    EXPECT_EQ(c.Screen.At(12, 10).Foreground, PaneYellow);
    EXPECT_EQ(c.Screen.At(12, 10).Background, PaneBlue);
    ASSERT_TRUE(again.SendKeys({"Space"}));
    ASSERT_TRUE(again.WaitForScreen(MenuShows, c.Screen, 120s)) << c.Screen.Picture();

    EXPECT_TRUE(WholeBigFile(c.Board.Path("DRIVE_D/FILES/BIG.ZIP"), Big));
    EXPECT_FALSE(c.Board.Exists("FILES/BIG.ZIP"));
    EXPECT_FALSE(c.Board.Exists(Partial));
    EXPECT_FALSE(c.Board.Exists(".vfedit-plan"));
    EXPECT_EQ(NamesOf(c.Board.ReadEntries("DATA/SRC.dir")), std::vector<std::string>{"SMALL.ZIP"});
    const std::vector<FileRecord> moved = c.Board.ReadEntries("DATA/DST.dir");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].DosName.Text(), "BIG.ZIP");
    EXPECT_EQ(moved[0].FilePath.Text(), "D:\\FILES\\");
    ASSERT_TRUE(again.SendKeys({"Escape"}));
    int status = -1;
    ASSERT_TRUE(again.WaitForEnd(status, c.Screen)) << c.Screen.Picture();
    EXPECT_EQ(status, 1);
}

TEST(CrashE2E, KeysTypedDuringALongMoveAreDropped) {
    constexpr std::size_t size = 64u << 20;
    CrashSession c;
    WriteBigBoard(c.Board, size);
    ASSERT_TRUE(c.Tmux.Start(c.Board.Dir.Path, {VfeditBinary()})) << c.Tmux.Problem;
    ASSERT_TRUE(c.StartMovingBig()) << c.Screen.Picture();
    ASSERT_TRUE(c.CopyPasses(0)) << "the copy never began";
    // Tag SMALL.ZIP and delete it with its file: typed while the copy runs.
    ASSERT_TRUE(c.Tmux.SendKeys({"Tab", "DC", "y", "y"}));
    ASSERT_LT(HostFileSize(c.Board.Path(Partial)), static_cast<off_t>(size))
        << "the copy was over too soon";
    ASSERT_TRUE(c.Tmux.WaitForText("Total Files:    1", c.Screen)) << c.Screen.Picture();
    ASSERT_TRUE(c.Press("Escape", "Area Description")) << c.Screen.Picture();
    EXPECT_EQ(NamesOf(c.Board.ReadEntries("DATA/SRC.dir")), std::vector<std::string>{"SMALL.ZIP"});
    EXPECT_TRUE(c.Board.Exists("FILES/SMALL.ZIP"));
    EXPECT_TRUE(WholeBigFile(c.Board.Path("DRIVE_D/FILES/BIG.ZIP"), size));
}

TEST(CrashE2E, AFileSizeLimitStopsACopyWithTheRuntimeErrorAndTheMoveIsTakenBack) {
    constexpr std::size_t size = 4u << 20;
    CrashSession c;
    WriteBigBoard(c.Board, size);
    const std::string source = c.Board.ReadBytes("DATA/SRC.dir");
    // 256 blocks of 512 bytes: far below the copy, far above the data files and the plan.
    ASSERT_TRUE(c.Tmux.Start(c.Board.Dir.Path,
                             {"/bin/sh", "-c", "ulimit -f 256 && exec \"$0\"", VfeditBinary()}))
        << c.Tmux.Problem;
    ASSERT_TRUE(c.StartMovingBig()) << c.Screen.Picture();
    int status = -1;
    ASSERT_TRUE(c.Tmux.WaitForEnd(status, c.Screen)) << c.Screen.Picture();
    EXPECT_EQ(status, 101);
    EXPECT_TRUE(c.Screen.Has("Runtime error 101")) << c.Screen.Picture();
    EXPECT_TRUE(WholeBigFile(c.Board.Path("FILES/BIG.ZIP"), size));
    EXPECT_EQ(c.Board.ReadBytes("DATA/SRC.dir"), source);
    EXPECT_EQ(c.Board.ReadBytes("DATA/DST.dir"), "");
    EXPECT_FALSE(c.Board.Exists(Partial));
    EXPECT_FALSE(c.Board.Exists("DRIVE_D/FILES/BIG.ZIP"));
    EXPECT_FALSE(c.Board.Exists(".vfedit-plan"));
}

} // namespace
