// "." on the demo board's areas in a real terminal: the files of a directory
// without an entry, two of them tagged and given entries through the record
// editor (typed, or read from the files with F2), and the new entries in the
// file list and the data file.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "mkboard/board.h"
#include "support/temp_dir.h"

namespace {

std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%Y", &local);
    return text;
}

std::string DoubleLine(int length) {
    std::string line;
    for (int k = 0; k < length; ++k)
        line += "═";
    return line;
}

// True once the record editor shows the entry of that DOS name, drawn to its
// last field (the DOS file's size).
std::function<bool(const PaneScreen &)> EditorOf(const std::string &name) {
    return [name](const PaneScreen &s) {
        return s.Has(" DOS File Name:") &&
               s.TextAt(18, 2, static_cast<int>(name.size()) + 1) == name + " " &&
               s.TextAt(26, 15, 11) != std::string(11, ' ');
    };
}

// The program on the sample board in dir: the conference's first area, then
// "." and the offline screen, whose pick of rows ends on row frameRow.
::testing::AssertionResult OpenOfflineFiles(TmuxSession &tmux, const std::string &dir,
                                            const std::string &conference, const char *area,
                                            int frameRow, PaneScreen &s) {
    std::string problem;
    if (!WriteSampleBoardTo(dir, problem)) return ::testing::AssertionFailure() << problem;
    if (!tmux.Start(dir, {VfeditBinary()}) || !tmux.WaitForScreen(MenuShows, s) ||
        !tmux.SendKeys({conference}) || !tmux.WaitForText(area, s) || !tmux.SendKeys({"."}))
        return ::testing::AssertionFailure() << tmux.Problem << s.Picture();
    // The screen is shown now and then while it is drawn: wait for the pick's frame.
    const std::string frame = "╘" + DoubleLine(35) + "╛";
    if (!tmux.WaitForScreen(
            [&](const PaneScreen &p) {
                return p.Has("Add Offline Files") && p.TextAt(23, frameRow, 37) == frame;
            },
            s))
        return ::testing::AssertionFailure() << s.Picture();
    return ::testing::AssertionSuccess();
}

// From the area list: back to the menu, then out of the program.
::testing::AssertionResult LeaveFromAreaList(TmuxSession &tmux, PaneScreen &s, int &status) {
    if (!tmux.SendKeys({"Escape"}) || !tmux.WaitForScreen(MenuShows, s) ||
        !tmux.SendKeys({"Escape"}) || !tmux.WaitForEnd(status, s))
        return ::testing::AssertionFailure() << s.Picture();
    return ::testing::AssertionSuccess();
}

TEST(OfflineFilesE2E, TwoTaggedFilesGetEntriesThatTheFileListShows) {
    TempDir dir;
    int status = -1;
    TmuxSession tmux;
    PaneScreen s;
    ASSERT_TRUE(OpenOfflineFiles(tmux, dir.Path, "1", "General Utilities", 13, s));
    EXPECT_EQ(s.TextAt(2, 25, 78),
              "              [TAB] = Tag  [INS] = Add Tagged Files  [ESC] = Exit             ");
    // ".", "..", then the two files of C:\FILES\UTILS\ that have no entry.
    EXPECT_EQ(s.TextAt(23, 9, 5), "│  . ") << s.Picture();
    EXPECT_EQ(s.TextAt(23, 10, 6), "│  .. ");
    EXPECT_EQ(s.TextAt(23, 11, 37), "│  NEWTOOL.ZIP    30417 " + Today() + "  │");
    EXPECT_EQ(s.TextAt(23, 12, 37), "│  README.TXT      1203 " + Today() + "  │");
    EXPECT_EQ(s.TextAt(23, 13, 37), "╘" + DoubleLine(35) + "╛");
    EXPECT_EQ(s.At(24, 9).Foreground, PaneLightGreen);

    ASSERT_TRUE(tmux.SendKeys({"Down", "Down", "Tab", "Tab"}));
    ASSERT_TRUE(tmux.WaitForScreen(
        [](const PaneScreen &p) { return p.TextAt(24, 12, 12) == "[ README.TXT"; }, s))
        << s.Picture();
    EXPECT_EQ(s.TextAt(24, 11, 13), "[ NEWTOOL.ZIP");
    EXPECT_EQ(s.TextAt(57, 11, 2), " ]");

    ASSERT_TRUE(tmux.SendKeys({"IC"}));
    ASSERT_TRUE(tmux.WaitForScreen(EditorOf("NEWTOOL.ZIP"), s)) << s.Picture();
    EXPECT_EQ(s.TextAt(18, 4, 16), "C:\\FILES\\UTILS\\ ");
    EXPECT_EQ(s.TextAt(26, 15, 11), "     30,417");
    ASSERT_TRUE(tmux.SendText("Network tool"));
    ASSERT_TRUE(tmux.WaitForText("Network tool", s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"NPage"}));
    ASSERT_TRUE(tmux.WaitForScreen(EditorOf("README.TXT"), s)) << s.Picture();
    ASSERT_TRUE(tmux.SendText("Read me first"));
    ASSERT_TRUE(tmux.WaitForText("Read me first", s)) << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"NPage"}));
    ASSERT_TRUE(tmux.WaitForText("Area Description", s)) << s.Picture();

    ASSERT_TRUE(tmux.SendKeys({"Enter"}));
    ASSERT_TRUE(tmux.WaitForText("Total Files:    9", s)) << s.Picture();
    const std::string rows[] = {"  NEWTOOL.ZIP  " + Today() + " Network tool ",
                                "  README.TXT   " + Today() + " Read me first "};
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(s.TextAt(3, 12 + k, static_cast<int>(rows[k].size())), rows[k]) << s.Picture();

    ASSERT_TRUE(tmux.SendKeys({"Escape"}));
    ASSERT_TRUE(tmux.WaitForText("Area Description", s)) << s.Picture();
    ASSERT_TRUE(LeaveFromAreaList(tmux, s, status));
    EXPECT_EQ(status, 1);

    std::vector<FileRecord> entries = ReadDataFile(dir.Path + "/DATA/UTILS.dir");
    ASSERT_EQ(entries.size(), 9u);
    const struct {
        const char *Name, *Description;
        std::int32_t Size;
    } added[] = {{"NEWTOOL.ZIP", "Network tool", 30417}, {"README.TXT", "Read me first", 1203}};
    for (int k = 0; k < 2; ++k) {
        const FileRecord &e = entries[7 + static_cast<std::size_t>(k)];
        EXPECT_EQ(e.DosName.Text(), added[k].Name);
        EXPECT_EQ(e.FilePath.Text(), "C:\\FILES\\UTILS\\");
        EXPECT_EQ(e.Description.Text(), added[k].Description);
        EXPECT_EQ(e.ByteSize.Get(), added[k].Size);
    }
    EXPECT_EQ(entries[7].UploadStamp.Get() >> 16, entries[8].UploadStamp.Get() >> 16);
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/newfiler.vxa"));
}

// Conference 3's New Uploads: UPLOAD1.ZIP carries a FILE_ID.DIZ, FILES.BBS
// describes UPLOAD2.ZIP; tag, Ins, then F2 and PgDn for each.
TEST(OfflineFilesE2E, F2AndPgDnForEachTaggedFileStoreTheDescriptionsTheFilesCarry) {
    TempDir dir;
    int status = -1;
    TmuxSession tmux;
    PaneScreen s;
    ASSERT_TRUE(OpenOfflineFiles(tmux, dir.Path, "3", "New Uploads", 14, s));
    EXPECT_EQ(s.TextAt(23, 11, 37), "│  FILES.BBS         91 " + Today() + "  │") << s.Picture();
    EXPECT_EQ(s.TextAt(23, 12, 15), "│  UPLOAD1.ZIP ");
    EXPECT_EQ(s.TextAt(23, 13, 37), "│  UPLOAD2.ZIP     8192 " + Today() + "  │");

    ASSERT_TRUE(tmux.SendKeys({"Down", "Down", "Down", "Tab", "Tab"}));
    ASSERT_TRUE(tmux.WaitForScreen(
        [](const PaneScreen &p) { return p.TextAt(24, 13, 13) == "[ UPLOAD2.ZIP"; }, s))
        << s.Picture();
    ASSERT_TRUE(tmux.SendKeys({"IC"}));
    const struct {
        const char *Name, *Description;
    } added[] = {
        {"UPLOAD1.ZIP",
         "DISK SLEUTH v2.1 \xC4 finds lost clusters and cross-linked files on FAT disks."},
        {"UPLOAD2.ZIP", "Modem init strings for forty modems"},
    };
    for (const auto &a : added) {
        ASSERT_TRUE(tmux.WaitForScreen(EditorOf(a.Name), s)) << s.Picture();
        EXPECT_EQ(s.TextAt(15, 6, 44), std::string(44, ' ')) << s.Picture();
        ASSERT_TRUE(tmux.SendKeys({"F2"}));
        // Shown as if typed: the cursor behind the text, which scrolls into view.
        const std::string text = a.Description;
        const std::string tail = text.substr(text.size() > 40 ? text.size() - 40 : 0);
        ASSERT_TRUE(tmux.WaitForText(tail, s)) << s.Picture();
        int column = 0, row = 0;
        bool visible = false;
        ASSERT_TRUE(tmux.Cursor(column, row, visible));
        EXPECT_EQ(row, 6);
        const int length = static_cast<int>(tail.size());
        EXPECT_EQ(s.TextAt(column - length, 6, length), tail);
        ASSERT_TRUE(tmux.SendKeys({"NPage"}));
    }
    ASSERT_TRUE(tmux.WaitForText("Area Description", s)) << s.Picture();
    EXPECT_FALSE(tmux.BellRang());
    ASSERT_TRUE(LeaveFromAreaList(tmux, s, status));
    EXPECT_EQ(status, 1);

    std::vector<FileRecord> entries = ReadDataFile(dir.Path + "/DATA/NEW.dir");
    ASSERT_EQ(entries.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(entries[k].DosName.Text(), added[k].Name);
        EXPECT_EQ(entries[k].FilePath.Text(), ".\\NEW\\");
        EXPECT_EQ(entries[k].Description.Text(), added[k].Description);
    }
}

} // namespace
