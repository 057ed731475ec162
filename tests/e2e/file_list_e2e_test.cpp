// The file list of the sample board in a real terminal: into a conference, an
// area's list, its three views and a tag, and back out.
#include <gtest/gtest.h>

#include "e2e/vfedit_e2e.h"
#include "support/temp_dir.h"

namespace {

// Walks one path through the program, sending one key at a time and waiting for a text of the next
// screen before sending or checking more. Each wait hands its capture to s, so the cell checks
// after it read that screen and not the one before. The order of keys matters, since each starts
// from the view the last one left.
TEST(FileListE2E, FromTheMenuIntoAnAreaThroughItsViewsAndBackOut) {
    TempDir dir;
    std::string problem;
    ASSERT_TRUE(WriteSampleBoardTo(dir / "board", problem)) << problem;
    int status = -1;
    TmuxSession tmux;
    PaneScreen s;
    ASSERT_TRUE(tmux.Start(dir / "board", {VfeditBinary()})) << tmux.Problem;
    ASSERT_TRUE(tmux.WaitForScreen(MenuShows, s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"1"}));
    ASSERT_TRUE(tmux.WaitForText("Area Description", s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"Enter"}));
    ASSERT_TRUE(tmux.WaitForText("Total Files:    7", s)) << s.Picture();
    EXPECT_TRUE(s.Has("Vantorix v1.40 File Base Editor v1.3"));
    EXPECT_EQ(s.TextAt(3, 3, 26), "    FileName      Date    ");
    EXPECT_EQ(s.TextAt(2, 5, 27), "│  PKZIP.EXE    02/01/1993 ") << s.Picture();
    // Green marks the highlighted row; no arrow has been pressed yet, so it is still the first
    // entry, on row 5.
    EXPECT_EQ(s.At(5, 5).Foreground, PaneLightGreen);

    ASSERT_TRUE(tmux.SendKeys({"["}));
    ASSERT_TRUE(tmux.WaitForText("FileName    Disks", s)) << s.Picture();
    EXPECT_EQ(s.TextAt(2, 8, 24), "│  BIGSUITE.ZIP [01/03] ") << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"["}));
    ASSERT_TRUE(tmux.WaitForText("FileName     Size", s)) << s.Picture();
    EXPECT_EQ(s.TextAt(2, 11, 24), "│  MEGADOC.ZIP  12345678") << s.Picture();

    // Tab tags the highlighted entry and adds its size to the tag size.
    ASSERT_TRUE(tmux.SendKeys({"Tab"}));
    // Nothing was tagged before, so the total is the size of the highlighted PKZIP.EXE alone.
    ASSERT_TRUE(tmux.WaitForText("Tag Size: 42166", s)) << s.Picture();
    EXPECT_EQ(s.TextAt(2, 5, 5), "│[ PK") << s.Picture();
    // The third "[" comes round to the date view the list opened with.
    ASSERT_TRUE(tmux.SendKeys({"["}));
    ASSERT_TRUE(tmux.WaitForText("FileName      Date", s)) << s.Picture();

    ASSERT_TRUE(tmux.SendKeys({"Escape"}));
    ASSERT_TRUE(tmux.WaitForText("Area Description", s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"Escape"}));
    ASSERT_TRUE(tmux.WaitForScreen(MenuShows, s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"Escape"}));
    ASSERT_TRUE(tmux.WaitForEnd(status, s)) << s.Picture();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(s.Has("Vantorix v1.40 File Editor v1.3"));
}

} // namespace
