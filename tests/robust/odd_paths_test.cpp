// DOS paths as the board's files may hold them: an area's DataPath and
// FilePath, and an entry's FilePath and DosName, with "..", repeated or
// trailing separators, forward slashes, a drive letter that is not a letter,
// an empty path, and separators inside a DosName. Each resolves inside the
// mapped drives (C: the board directory, D: its DRIVE_D folder), to the file
// that DOS would find there, or to nothing; none reaches outside its drive.
#include <gtest/gtest.h>

#include "mkboard/board.h"
#include "robust/robust_board.h"
#include "tui/keys.h"

namespace {

const char *const NoDataFile = "This Area has no Data File Associated with it.";

TEST(BadInput, OddDataPaths) {
    struct Case {
        const char *DataPath;
        bool Found; // the data file DATA\A1.dir, else NoDataFile
    };
    const Case cases[] = {
        {"C:\\DATA\\A1", true},
        {"C:\\..\\..\\DATA\\A1", true}, // ".." stops at the root
        {"C:\\DATA\\..\\DATA\\.\\A1", true},
        {"C:\\\\DATA\\\\\\A1", true},
        {"C:/DATA/A1", true},
        {"C:\\DATA/A1", true},
        {"c:\\data\\a1", true},
        {"\\DATA\\A1", true}, // the current drive is C:
        {"DATA\\A1", true},   // the current directory
        {"C:DATA\\A1", true},
        {"C:\\DATA\\A1\\", false}, // a name without a base: "A1\.dir"
        {"C:\\DATA\\", false},
        {"C:", false},
        {"", false},
        {"1:\\DATA\\A1", false},
        {"@:\\DATA\\A1", false},
        {"E:\\DATA\\A1", false},         // not mapped
        {"C:\\DATA\\A1\\..\\A1", false}, // A1 is no directory
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("DataPath \"") + c.DataPath + "\"");
        TestBoard board;
        board.WriteAreas(1, {MakeArea("Area 1", "C:\\FILES\\", c.DataPath)});
        board.WriteEntries("DATA/A1.dir", {PlainEntry("A.ZIP")});
        // What a name without a base would reach on the host.
        board.WriteEntries(".dir", {PlainEntry("B.ZIP")});
        board.WriteEntries("DATA/.dir", {PlainEntry("B.ZIP")});
        const auto before = BoardPicture(board);
        ScenarioResult r = RunProgram(board, Keys({"1", KeyEnter, KeyEsc, KeyEsc, KeyEsc}));
        EXPECT_TRUE(Shows(r, c.Found ? "Total Files:    1" : NoDataFile));
        EXPECT_TRUE(EndedInOrder(r));
        EXPECT_EQ(BoardPicture(board), before);
    }
}

TEST(BadInput, OddAreaFilePaths) {
    struct Case {
        const char *FilePath;
        const char *FreeSpace; // "-1", or nullptr for a figure of the drive
        const char *Shown;     // by "."
        bool Offered;          // C:\FILES\NEW.ZIP among the offline files
    };
    const char *const Offline = "Add Offline Files";
    const char *const NoFiles = "No Files in Area";
    const Case cases[] = {
        {"C:\\FILES\\", nullptr, Offline, true},
        {"C:\\..\\..\\FILES\\", nullptr, Offline, true},
        {"C:\\\\FILES\\\\", nullptr, Offline, true},
        {"C:/FILES/", nullptr, Offline, true},
        {"C:\\FILES", nullptr, Offline, true},
        {"c:\\files\\", nullptr, Offline, true},
        {"D:\\..\\FILES\\", nullptr, Offline, false}, // D:\FILES: "." and ".." only
        {"1:\\FILES\\", "-1", NoFiles, false},
        {"", "-1", NoFiles, false}, // names no directory, not the drive's root
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("FilePath \"") + c.FilePath + "\"");
        TestBoard board;
        board.WriteAreas(1, {MakeArea("Area 1", c.FilePath, "C:\\DATA\\A1")});
        board.WriteEntries("DATA/A1.dir", {PlainEntry("A.ZIP")});
        board.WriteFile("FILES/A.ZIP", 1000);
        board.WriteFile("FILES/NEW.ZIP", 10);
        board.WriteFile("DRIVE_D/FILES/.keep", 0);
        const auto before = BoardPicture(board);
        // The file list with its free space, then the offline screen.
        ScenarioResult r =
            RunProgram(board, Keys({"1", KeyEnter, KeyEsc, ".", KeyEsc, KeyEsc, KeyEsc}));
        const ScreenSnapshot *list = FindScreen(r, "Total Files:    1");
        ASSERT_TRUE(list) << ScreenPicture(r.Last());
        const std::string free = TextAt(*list, 13, 1, 10);
        if (c.FreeSpace) {
            EXPECT_EQ(free.substr(0, 3), "-1 ") << free;
        } else {
            EXPECT_TRUE(free[0] >= '0' && free[0] <= '9') << free;
        }
        EXPECT_TRUE(Shows(r, c.Shown));
        EXPECT_EQ(FindScreen(r, "NEW.ZIP") != nullptr, c.Offered);
        EXPECT_TRUE(EndedInOrder(r));
        EXPECT_EQ(BoardPicture(board), before);
    }
}

// The editor shows the size of the DOS file that FilePath + DosName names.
TEST(BadInput, OddEntryPathsAndSeparatorsInDosNames) {
    struct Case {
        const char *FilePath, *DosName;
        const char *Size; // field 18 of the editor
    };
    const char *const Offline = "[ OFFLINE ]";
    const Case cases[] = {
        {"C:\\FILES\\", "A.ZIP", "      1,000"},
        {"C:\\..\\..\\FILES\\", "A.ZIP", "      1,000"},
        {"C:/FILES/", "a.zip", "      1,000"},
        {"C:\\\\FILES\\\\", "A.ZIP", "      1,000"},
        {"C:\\FILES", "\\A.ZIP", "      1,000"},
        {"C:\\", "FILES\\A.ZIP", "      1,000"},
        {"C:\\", "FILES/SUB/B.ZIP", "         20"},
        // Out of D:\FILES by "..": D:\IN.TXT, never the board's own file of
        // that name one level above D:'s root.
        {"D:\\FILES\\", "..\\..\\IN.TXT", "         77"},
        {"D:\\FILES\\", "..\\..\\OUT.TXT", Offline},
        {"D:\\FILES\\", "C:\\FILES\\A.ZIP", Offline},
        {"1:\\FILES\\", "A.ZIP", Offline},
        {"", "A.ZIP", Offline}, // the current directory holds no A.ZIP
        {"C:\\FILES\\", "", Offline},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.FilePath + "\" + \"" + c.DosName + "\"");
        TestBoard board;
        board.WriteAreas(1, {MakeArea("Area 1", "C:\\FILES\\", "C:\\DATA\\A1")});
        FileRecord entry = PlainEntry("X");
        entry.FilePath.Assign(c.FilePath);
        entry.DosName.Assign(c.DosName);
        board.WriteEntries("DATA/A1.dir", {entry});
        board.WriteFile("FILES/A.ZIP", 1000);
        board.WriteFile("FILES/SUB/B.ZIP", 20);
        board.WriteFile("DRIVE_D/FILES/.keep", 0);
        board.WriteFile("DRIVE_D/IN.TXT", 77);
        board.WriteFile("IN.TXT", 5);
        board.WriteFile("OUT.TXT", 5);
        const auto before = BoardPicture(board);
        ScenarioResult r =
            RunProgram(board, Keys({"1", KeyEnter, KeyEnter, KeyEsc, KeyEsc, KeyEsc, KeyEsc}));
        const ScreenSnapshot *editor = FindScreen(r, " DOS File Name:");
        ASSERT_TRUE(editor) << ScreenPicture(r.Last());
        EXPECT_TRUE(HasTextAt(*editor, 26, 15, c.Size));
        EXPECT_TRUE(EndedInOrder(r));
        EXPECT_EQ(BoardPicture(board), before);
    }
}

// Deleting an entry with its DOS file erases the file inside the drive that
// its name reaches, and nothing outside it.
TEST(BadInput, ADeletionByANameThatClimbsOutOfItsDrive) {
    TestBoard board;
    board.WriteAreas(1, {MakeArea("Area 1", "D:\\FILES\\", "C:\\DATA\\A1")});
    FileRecord climbing = PlainEntry("X");
    climbing.FilePath.Assign("D:\\FILES\\");
    climbing.DosName.Assign("..\\..\\VIC.TXT");
    const FileRecord kept = PlainEntry("KEPT.ZIP");
    board.WriteEntries("DATA/A1.dir", {climbing, kept});
    board.WriteFile("DRIVE_D/FILES/.keep", 0);
    board.WriteFile("DRIVE_D/VIC.TXT", 30); // D:\VIC.TXT
    ASSERT_TRUE(WriteHostFile(board.Path("VIC.TXT"), "outside D:, kept"));
    ScenarioResult r =
        RunProgram(board, Keys({"1", KeyEnter, KeyTab, KeyDel, "y", "y", KeyEsc, KeyEsc, KeyEsc}));
    EXPECT_TRUE(Shows(r, "Delete DOS Files?"));
    EXPECT_TRUE(EndedInOrder(r));
    EXPECT_FALSE(board.Exists("DRIVE_D/VIC.TXT"));
    EXPECT_EQ(board.ReadBytes("VIC.TXT"), "outside D:, kept");
    EXPECT_EQ(board.ReadBytes("DATA/A1.dir"), BytesOf(kept));
}

} // namespace
