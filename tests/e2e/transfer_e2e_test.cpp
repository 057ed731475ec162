// Moving and deleting files in a real terminal under tmux: two tagged files
// moved to another conference's area on another drive, then a tagged file
// deleted with its DOS file, each checked on the screen and in the files; and
// the moves of the demo board.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "support/test_board.h"

namespace {

// Members are destroyed in reverse order, so the tmux session, and the program running in it, goes
// before the board whose files it has open.
struct TransferSession {
    TestBoard Board;
    TmuxSession Tmux;
    PaneScreen Screen;

    // Conference 1, area "Source" on C: with three files; conference 2, area
    // "Dest" on D: with an empty data file. Opens the source's file list.
    bool OpenSourceList() {
        // C: is the board's own directory and D: its DRIVE_D folder, so C:\DATA\SRC is the host's
        // DATA/SRC.dir; the data path in an area record carries no extension.
        Board.WriteAreas(1, {MakeArea("Source", "C:\\FILES\\", "C:\\DATA\\SRC")});
        Board.WriteAreas(2, {MakeArea("Dest", "D:\\FILES\\", "C:\\DATA\\DST")});
        Board.WriteEntries("DATA/SRC.dir", {PlainEntry("A.ZIP", 100), PlainEntry("B.ZIP", 9000),
                                            PlainEntry("C.ZIP", 20)});
        Board.WriteEntries("DATA/DST.dir", {});
        // The files on disk have the sizes their entries state, so tag totals and copied lengths
        // can be checked against the same numbers.
        Board.WriteFile("FILES/A.ZIP", 100);
        Board.WriteFile("FILES/B.ZIP", 9000);
        Board.WriteFile("FILES/C.ZIP", 20);
        Board.WriteFile("DRIVE_D/FILES/.keep", 0);
        // Each key is sent only after the screen it is meant for has appeared, and the chain stops
        // at the first failing step, leaving in Screen what was last seen.
        return Tmux.Start(Board.Dir.Path, {VfeditBinary()}) &&
               Tmux.WaitForScreen(MenuShows, Screen) && Tmux.SendKeys({"1"}) &&
               Tmux.WaitForText("Area Description", Screen) && Tmux.SendKeys({"Enter"}) &&
               Tmux.WaitForText("Total Files:    3", Screen);
    }
};

// One session runs through the whole test and each step builds on the last, so screen steps use
// ASSERT: after a missed screen, later keys would land in the wrong place.
TEST(TransferE2E, MovesTwoTaggedFilesThenDeletesOneWithItsFile) {
    TransferSession t;
    ASSERT_TRUE(t.OpenSourceList()) << t.Tmux.Problem << t.Screen.Picture();

    // The first Tab tags A.ZIP and moves on, the second tags B.ZIP: 100 + 9000 = 9100. Waiting for
    // that sum proves both keys were handled.
    ASSERT_TRUE(t.Tmux.SendKeys({"Tab", "Tab"}));
    ASSERT_TRUE(t.Tmux.WaitForText("Tag Size: 9100", t.Screen)) << t.Screen.Picture();
    // IC is tmux's name for the Insert key, DC below for Delete.
    ASSERT_TRUE(t.Tmux.SendKeys({"IC"}));
    ASSERT_TRUE(t.Tmux.WaitForText("Pick Destination Conference", t.Screen)) << t.Screen.Picture();
    ASSERT_TRUE(t.Tmux.SendKeys({"2"}));
    ASSERT_TRUE(t.Tmux.WaitForText("Pick Destination Area", t.Screen)) << t.Screen.Picture();
    EXPECT_EQ(t.Screen.TextAt(17, 9, 11), "    1. Dest");
    ASSERT_TRUE(t.Tmux.SendKeys({"Enter"}));
    // The list comes back built anew from the shortened data file.
    ASSERT_TRUE(t.Tmux.WaitForText("Total Files:    1", t.Screen)) << t.Screen.Picture();
    EXPECT_EQ(t.Screen.TextAt(3, 5, 9), "  C.ZIP  ") << t.Screen.Picture();
    // Full contents are compared, not just sizes, and the sources must be gone: a move between
    // drives has to copy and then delete.
    EXPECT_EQ(t.Board.ReadBytes("DRIVE_D/FILES/A.ZIP"), std::string(100, 'x'));
    EXPECT_EQ(t.Board.ReadBytes("DRIVE_D/FILES/B.ZIP"), std::string(9000, 'x'));
    EXPECT_FALSE(t.Board.Exists("FILES/A.ZIP"));
    EXPECT_FALSE(t.Board.Exists("FILES/B.ZIP"));
    std::vector<FileRecord> moved = t.Board.ReadEntries("DATA/DST.dir");
    // The size is asserted before indexing; the records arrive in list order with their path
    // rewritten to the destination.
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].DosName.Text(), "A.ZIP");
    EXPECT_EQ(moved[1].DosName.Text(), "B.ZIP");
    EXPECT_EQ(moved[1].FilePath.Text(), "D:\\FILES\\");
    ASSERT_EQ(t.Board.ReadEntries("DATA/SRC.dir").size(), 1u);

    ASSERT_TRUE(t.Tmux.SendKeys({"Tab", "DC"}));
    ASSERT_TRUE(t.Tmux.WaitForText("Delete File Entries?", t.Screen)) << t.Screen.Picture();
    ASSERT_TRUE(t.Tmux.SendKeys({"y"}));
    ASSERT_TRUE(t.Tmux.WaitForText("Delete DOS Files?", t.Screen)) << t.Screen.Picture();
    ASSERT_TRUE(t.Tmux.SendKeys({"y"}));
    ASSERT_TRUE(t.Tmux.WaitForText("No Files in Area [Source]", t.Screen)) << t.Screen.Picture();
    EXPECT_FALSE(t.Board.Exists("FILES/C.ZIP"));
    // A data file is bare records without a header, so no entries means zero bytes.
    EXPECT_EQ(t.Board.ReadBytes("DATA/SRC.dir").size(), 0u);

    ASSERT_TRUE(t.Tmux.SendKeys({"Space"}));
    ASSERT_TRUE(t.Tmux.WaitForText("Area Description", t.Screen)) << t.Screen.Picture();
    ASSERT_TRUE(t.Tmux.SendKeys({"Escape"}));
    ASSERT_TRUE(t.Tmux.WaitForScreen(MenuShows, t.Screen)) << t.Screen.Picture();
    ASSERT_TRUE(t.Tmux.SendKeys({"Escape"}));
    int status = -1;
    ASSERT_TRUE(t.Tmux.WaitForEnd(status, t.Screen)) << t.Tmux.Problem << t.Screen.Picture();
    // Leaving through the menu ends the program with status 1, so 1 is the normal result here.
    EXPECT_EQ(status, 1);
}

} // namespace

// The moves the README shows, on the demo board: into the Offline Archive,
// whose directory is not there, refused; into Games (a rename on C:) and into
// conference 2's first area (a copy to D:), done.
TEST(TransferE2E, OnTheDemoBoardOnlyTheMoveIntoTheOfflineArchiveIsRefused) {
    TempDir dir;
    std::string problem;
    ASSERT_TRUE(WriteSampleBoardTo(dir.Path, problem)) << problem;
    // Kept from before the moves, to show later that the records already in Games stay untouched.
    const std::string games = ReadHostFile(dir / "DATA/GAMES.dir");
    TmuxSession tmux;
    PaneScreen s;
    // The wait is met at once by text already on the screen, so each expected text must be new to
    // the screen the key leads to.
    const auto press = [&](const std::string &key, std::string_view shown) {
        return tmux.SendKeys({key}) && tmux.WaitForText(shown, s);
    };
    ASSERT_TRUE(tmux.Start(dir.Path, {VfeditBinary()})) << tmux.Problem;
    ASSERT_TRUE(tmux.WaitForScreen(MenuShows, s)) << s.Picture();
    ASSERT_TRUE(press("1", "Area Description")) << s.Picture();
    ASSERT_TRUE(press("Enter", "Total Files:    7")) << s.Picture();
    ASSERT_TRUE(press("Tab", "Tag Size: 42166")) << s.Picture();
    ASSERT_TRUE(press("IC", "Pick Destination Conference")) << s.Picture();
    ASSERT_TRUE(press("1", "Pick Destination Area")) << s.Picture();
    ASSERT_TRUE(press("5", "Message: Destination Directory does not exist.")) << s.Picture();
    EXPECT_EQ(s.RowText(11), "                  Please Choose another Area.");
    EXPECT_EQ(s.RowText(14), "  Directory: D:\\OFFLINE\\ does not exist.");
    // Still three records: the refused move added nothing to the destination's data file.
    EXPECT_EQ(ReadHostFile(dir / "DRIVE_D/DATA/OFFLINE.dir").size(), 3 * sizeof(FileRecord));

    ASSERT_TRUE(press("Space", "Pick Destination Area")) << s.Picture();
    // The tag outlives the refusal, so the area is chosen again without a new Tab; 7 - 1 = 6
    // entries remain.
    ASSERT_TRUE(press("2", "Total Files:    6")) << s.Picture();
    EXPECT_EQ(ReadHostFile(dir / "FILES/GAMES/PKZIP.EXE").size(), 42166u);
    EXPECT_FALSE(std::filesystem::exists(dir / "FILES/UTILS/PKZIP.EXE"));
    const std::vector<FileRecord> inGames = ReadDataFile(dir / "DATA/GAMES.dir");
    ASSERT_EQ(inGames.size(), 4u);
    EXPECT_EQ(inGames[3].DosName.Text(), "PKZIP.EXE");
    EXPECT_EQ(inGames[3].FilePath.Text(), "C:\\FILES\\GAMES\\");
    // The file has grown by one record, so only its old length is compared.
    EXPECT_EQ(ReadHostFile(dir / "DATA/GAMES.dir").substr(0, games.size()), games);

    // The total is LIST.COM's 9211 alone, not 42166 + 9211 = 51377: the earlier tag left with its
    // entry.
    ASSERT_TRUE(press("Tab", "Tag Size: 9211")) << s.Picture();
    ASSERT_TRUE(press("IC", "Pick Destination Conference")) << s.Picture();
    ASSERT_TRUE(press("2", "Pick Destination Area")) << s.Picture();
    ASSERT_TRUE(press("Enter", "Total Files:    5")) << s.Picture();
    EXPECT_EQ(ReadHostFile(dir / "DRIVE_D/PROG/P1/LIST.COM").size(), 9211u);
    const std::vector<FileRecord> inProg = ReadDataFile(dir / "DRIVE_D/DATA/PROG1.dir");
    ASSERT_EQ(inProg.size(), 1u);
    EXPECT_EQ(inProg[0].FilePath.Text(), "D:\\PROG\\P1\\");
}
