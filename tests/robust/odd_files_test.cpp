// Bad files the board may hold, each kind a table of cases run from start-up:
// area directory and data files of odd lengths; a data file, an area directory
// file or a DOS file that is a directory, a FIFO or a dangling link; swap file
// names taken by symbolic links; a current directory that cannot be read. Each
// case ends in its message or its screen, and in order, with every file of the
// board as it was where nothing should change.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mkboard/board.h"
#include "robust/robust_board.h"
#include "tui/keys.h"

namespace {

const std::vector<AreaRecord> TwoAreas = {MakeArea("Area 1", "C:\\FILES\\", "C:\\DATA\\A1"),
                                          MakeArea("Area 2", "C:\\FILES\\", "C:\\DATA\\A2")};

// The bytes cut to size, or padded with bytes that are no record's.
std::string Resized(std::string bytes, std::size_t size) {
    bytes.resize(size, '\xA5');
    return bytes;
}

TEST(BadInput, AreaDirectoryAndDataFilesOfOddLengths) {
    struct Case {
        const char *Name;
        std::size_t AreaBytes, DataBytes;
        const char *Shown, *NotShown;
    };
    const Case cases[] = {
        {"empty area directory", 0, 538, "Conference has no file areas", nullptr},
        {"area directory of one byte", 1, 538, "Conference has no file areas", nullptr},
        {"area directory a byte short of a record", 309, 538, "Conference has no file areas",
         nullptr},
        {"area directory of a record and a byte", 311, 538, "    1. Area 1", "2. Area 2"},
        {"area directory of two records and seven bytes", 627, 538, "    2. Area 2", "    3. "},
        {"data file of one byte", 620, 1, "No Files in Area [Area 1]", nullptr},
        {"data file a byte short of a record", 620, 268, "No Files in Area [Area 1]", nullptr},
        {"data file of a record and a byte", 620, 270, "Total Files:    1", "B.ZIP"},
        {"data file of two records and 100 bytes", 620, 638, "Total Files:    2", nullptr},
    };
    const std::string areas = BytesOf(TwoAreas);
    const std::string entries = BytesOf(std::vector{PlainEntry("A.ZIP"), PlainEntry("B.ZIP")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        ASSERT_TRUE(WriteHostFile(board.Path("areadir.1"), Resized(areas, c.AreaBytes)));
        ASSERT_TRUE(WriteHostFile(board.Path("DATA/A1.dir"), Resized(entries, c.DataBytes)));
        const auto before = BoardPicture(board);
        // Into the conference and its first area, then back out by Esc.
        ScenarioResult r = RunProgram(board, Keys({"1", KeyEnter, KeyEsc, KeyEsc, KeyEsc, KeyEsc}));
        EXPECT_TRUE(Shows(r, c.Shown));
        if (c.NotShown) {
            EXPECT_FALSE(FindScreen(r, c.NotShown)) << c.NotShown;
        }
        EXPECT_TRUE(EndedInOrder(r));
        EXPECT_EQ(BoardPicture(board), before);
    }
}

// A trailing partial record is no entry: a change to the file keeps every
// whole record and leaves the file whole records long, as the board's own
// software would (its append writes behind the last whole record, its removal
// cuts the file behind the last kept one).
TEST(BadInput, ChangesToADataFileOfOddLengthKeepEveryEntry) {
    const FileRecord a = PlainEntry("A.ZIP"), b = PlainEntry("B.ZIP");
    struct Case {
        const char *Name;
        std::vector<std::uint16_t> Keys;
        std::size_t Records; // whole records afterwards
    };
    const Case cases[] = {
        {"deleting the first entry", Keys({"1", KeyEnter, KeyTab, KeyDel, "y", "n", KeyEsc}), 1},
        {"adding an entry by hand", Keys({"1", "[", "Added", KeyPgDn, KeyEsc}), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        board.WriteAreas(1, TwoAreas);
        ASSERT_TRUE(WriteHostFile(board.Path("DATA/A1.dir"),
                                  BytesOf(std::vector{a, b}) + std::string(100, '\xA5')));
        std::vector<std::uint16_t> keys = c.Keys;
        keys.insert(keys.end(), {KeyEsc, KeyEsc});
        ScenarioResult r = RunProgram(board, keys);
        EXPECT_TRUE(EndedInOrder(r));
        const std::string after = board.ReadBytes("DATA/A1.dir");
        ASSERT_EQ(after.size(), c.Records * sizeof(FileRecord));
        if (c.Records == 1) {
            EXPECT_EQ(after, BytesOf(b));
        } else {
            EXPECT_EQ(after.substr(0, 2 * sizeof(FileRecord)), BytesOf(std::vector{a, b}));
            EXPECT_EQ(ReadDataFile(board.Path("DATA/A1.dir"))[2].Description.Text(), "Added");
        }
    }
}

enum class Odd { Directory, Fifo, DanglingLink };

const char *NameOf(Odd kind) {
    switch (kind) {
    case Odd::Directory:
        return "a directory";
    case Odd::Fifo:
        return "a FIFO";
    case Odd::DanglingLink:
        return "a dangling link";
    }
    return "";
}

void Plant(const TestBoard &board, const std::string &below, Odd kind) {
    const std::string path = board.Path(below);
    ASSERT_TRUE(WriteHostFile(path, "")); // makes the directories on the way
    ASSERT_EQ(unlink(path.c_str()), 0);
    switch (kind) {
    case Odd::Directory:
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        break;
    case Odd::Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    case Odd::DanglingLink:
        ASSERT_EQ(symlink("nowhere/at/all", path.c_str()), 0);
        break;
    }
}

// Each counts as missing at once: a FIFO opened to read would block the
// program for good, and the scenario's alarm would end it.
TEST(BadInput, FilesThatAreDirectoriesFifosOrDanglingLinks) {
    for (Odd kind : {Odd::Directory, Odd::Fifo, Odd::DanglingLink}) {
        SCOPED_TRACE(NameOf(kind));
        {
            SCOPED_TRACE("as the area directory file");
            TestBoard board;
            Plant(board, "areadir.1", kind);
            ScenarioResult r = RunProgram(board, Keys({"1", KeyEnter, KeyEsc}));
            EXPECT_TRUE(Shows(r, "Conference has no file areas"));
            EXPECT_TRUE(EndedInOrder(r));
        }
        {
            SCOPED_TRACE("as the data file");
            TestBoard board;
            board.WriteAreas(1, TwoAreas);
            Plant(board, "DATA/A1.dir", kind);
            const auto before = BoardPicture(board);
            ScenarioResult r = RunProgram(board, Keys({"1", KeyEnter, KeyEnter, KeyEsc, KeyEsc}));
            EXPECT_TRUE(Shows(r, "This Area has no Data File Associated with it."));
            EXPECT_TRUE(EndedInOrder(r));
            EXPECT_EQ(BoardPicture(board), before);
        }
        {
            SCOPED_TRACE("as an entry's DOS file, shown and then deleted with it");
            TestBoard board;
            board.WriteAreas(1, TwoAreas);
            board.WriteEntries("DATA/A1.dir", {PlainEntry("A.ZIP"), PlainEntry("B.ZIP")});
            Plant(board, "FILES/A.ZIP", kind);
            ScenarioResult r = RunProgram(board, Keys({"1", KeyEnter, KeyEnter, KeyEsc, KeyTab,
                                                       KeyDel, "y", "y", KeyEsc, KeyEsc, KeyEsc}));
            const ScreenSnapshot *editor = FindScreen(r, " DOS File Name:");
            ASSERT_TRUE(editor) << ScreenPicture(r.Last());
            EXPECT_TRUE(HasTextAt(*editor, 26, 15, "[ OFFLINE ]"));
            EXPECT_TRUE(EndedInOrder(r));
            // The entry went; what stood under its name did not.
            EXPECT_EQ(board.ReadBytes("DATA/A1.dir"), BytesOf(std::vector{PlainEntry("B.ZIP")}));
            struct stat st;
            ASSERT_EQ(lstat(board.Path("FILES/A.ZIP").c_str(), &st), 0);
            EXPECT_EQ(S_ISDIR(st.st_mode), kind == Odd::Directory);
            EXPECT_EQ(S_ISFIFO(st.st_mode), kind == Odd::Fifo);
            EXPECT_EQ(S_ISLNK(st.st_mode), kind == Odd::DanglingLink);
        }
    }
}

// A link planted at a swap file's name is taken away, never written through:
// the file it points to keeps its bytes, and a dangling one makes no file.
TEST(BadInput, SwapFileNamesTakenBySymbolicLinks) {
    struct Case {
        const char *Swap;
        bool Dangling;
        std::vector<std::uint16_t> Keys; // into the screen that makes the swap file and out
        const char *Shown;
    };
    const Case cases[] = {
        {"filer.vxa", false, Keys({" ", "1", KeyEnter, KeyEsc, KeyEsc, KeyEsc}),
         "Total Files:    1"},
        {"filer.vxa", true, Keys({" ", "1", KeyEnter, KeyEsc, KeyEsc, KeyEsc}),
         "Total Files:    1"},
        {"newfiler.vxa", false, Keys({" ", "1", ".", KeyEsc, KeyEsc, KeyEsc}), "NEW.ZIP"},
        {"newfiler.vxa", true, Keys({" ", "1", ".", KeyEsc, KeyEsc, KeyEsc}), "NEW.ZIP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Swap) + (c.Dangling ? " dangling" : " to a file"));
        TestBoard board;
        board.WriteAreas(1, TwoAreas);
        board.WriteEntries("DATA/A1.dir", {PlainEntry("A.ZIP")});
        board.WriteFile("FILES/A.ZIP", 1000);
        board.WriteFile("FILES/NEW.ZIP", 10);
        const std::string target = board.Path(c.Dangling ? "NOT/THERE" : "PRECIOUS.TXT");
        if (!c.Dangling) {
            ASSERT_TRUE(WriteHostFile(target, "every byte of this stays"));
        }
        ASSERT_EQ(symlink(target.c_str(), board.Path(c.Swap).c_str()), 0);
        ScenarioResult r = RunProgram(board, c.Keys);
        // Start-up names it first; the list then makes its own file in its place.
        EXPECT_TRUE(Shows(r, std::string("    File: ") + c.Swap + " Is a Link"));
        EXPECT_TRUE(Shows(r, c.Shown));
        EXPECT_TRUE(EndedInOrder(r));
        EXPECT_FALSE(board.Exists(c.Swap)) << "the swap file is erased with its table";
        if (c.Dangling) {
            EXPECT_FALSE(board.Exists("NOT")) << "nothing made where the link pointed";
        } else {
            EXPECT_EQ(ReadHostFile(target), "every byte of this stays");
        }
    }
}

void GoNowhere() {
    // A directory that is removed while it is the current one.
    if (mkdir("gone", 0755) != 0 || chdir("gone") != 0 || rmdir("../gone") != 0) _exit(122);
    BecomeNobody();
}

TEST(BadInput, ACurrentDirectoryThatCannotBeRead) {
    struct Case {
        const char *Name;
        mode_t Mode;        // of the board directory, the current one
        void (*Before)();   // in the child, before start-up
        const char *Shown;  // on the way
        const char *Ending; // on the last screen; the exit screen when null
    };
    const Case cases[] = {
        {"no permissions", 0, BecomeNobody, "Conference has no file areas", nullptr},
        // The files are reached, but no swap file can be made there.
        {"search only", 0100, BecomeNobody, "Area Description", "File creation error"},
        {"read and search, no write", 0500, BecomeNobody, "Area Description",
         "File creation error"},
        {"removed", 0755, GoNowhere, "Conference has no file areas", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        board.WriteAreas(1, TwoAreas);
        board.WriteEntries("DATA/A1.dir", {PlainEntry("A.ZIP")});
        GiveBoardToNobody(board);
        const auto before = BoardPicture(board);
        ASSERT_EQ(chmod(board.Dir.Path.c_str(), c.Mode), 0);
        ScenarioResult r =
            RunProgram(board, Keys({"1", KeyEnter, KeyEsc, KeyEsc, KeyEsc}), c.Before);
        ASSERT_EQ(chmod(board.Dir.Path.c_str(), 0700), 0);
        EXPECT_TRUE(Shows(r, c.Shown));
        EXPECT_TRUE(EndedInOrder(r, c.Ending ? c.Ending : ""));
        EXPECT_EQ(BoardPicture(board), before);
    }
}

} // namespace
