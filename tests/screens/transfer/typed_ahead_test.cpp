// Keys typed while a move runs, or before a question whose answer erases
// appeared, are not taken: "Tab Del y y" typed during a move, and "y y" typed
// ahead of "Delete File Entries?", change nothing.
#include <gtest/gtest.h>

#include "shell/startup.h"
#include "transfer_board.h"
#include "tui/keys.h"
#include "tui/terminal_script.h"

namespace {

// Conference 1, area "Source" on C: with A, B and C and their files;
// conference 2, area "Dest" on D: with no entry.
void WriteBoard(const TestBoard &board) {
    board.WriteAreas(1, {MakeArea("Source", "C:\\FILES\\", "C:\\DATA\\SRC")});
    board.WriteAreas(2, {MakeArea("Dest", "D:\\FILES\\", "C:\\DATA\\DST")});
    board.WriteEntries("DATA/SRC.dir",
                       {FullEntry("A.ZIP", "C:\\FILES\\"), FullEntry("B.ZIP", "C:\\FILES\\"),
                        FullEntry("C.ZIP", "C:\\FILES\\")});
    board.WriteEntries("DATA/DST.dir", {});
    for (const char *name : {"FILES/A.ZIP", "FILES/B.ZIP", "FILES/C.ZIP"})
        board.WriteFile(name, 10);
    board.WriteFile("DRIVE_D/FILES/.keep", 0);
}

TEST(TypedAhead, KeysTypedDuringAMoveOrBeforeAQuestionAreDropped) {
    const std::vector<std::uint16_t> ahead =
        Keys({ScriptTypedAhead, KeyTab, KeyDel, "y", "y", ScriptTypedAheadEnd});
    struct Case {
        const char *Name;
        std::vector<std::uint16_t> Before, After;
        std::vector<std::string> Source, Dest; // the entries afterwards
    } cases[] = {
        // A moves; the list comes back with B and C, and the keys go.
        {"during a move",
         Keys({"1", KeyEnter, KeyTab, KeyIns, "2", "1"}),
         Keys({KeyEsc, KeyEsc, KeyEsc}),
         {"B.ZIP", "C.ZIP"},
         {"A.ZIP"}},
        // The question waits for a key typed after it: "n".
        {"before a question",
         Keys({"1", KeyEnter, KeyTab, KeyDel}),
         Keys({"n", KeyEsc, KeyEsc, KeyEsc}),
         {"A.ZIP", "B.ZIP", "C.ZIP"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        WriteBoard(board);
        std::vector<std::uint16_t> keys = c.Before;
        keys.insert(keys.end(), ahead.begin(), ahead.end());
        keys.insert(keys.end(), c.After.begin(), c.After.end());
        const ScenarioResult r = RunScenario(board.Dir.Path, keys, [] { StartProgram(); });
        EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
        EXPECT_EQ(NamesIn(board, "DATA/SRC.dir"), c.Source);
        EXPECT_EQ(NamesIn(board, "DATA/DST.dir"), c.Dest);
        EXPECT_TRUE(board.Exists("FILES/B.ZIP"));
        // The list the keys would have tagged in, after the move, shows no tag.
        if (c.Dest.empty()) continue;
        const ScreenSnapshot *list = FindScreen(r, "Total Files:    2");
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(HasTextAt(*list, 62, 1, "Tag Size: 0 "));
    }
}

} // namespace
