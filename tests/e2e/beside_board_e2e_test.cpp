// The built program beside other writers of its data file, in tmux: a second
// editor on the same board deleting a row under the first one's tag, the
// board holding a lock while the operator presses Del, the board's downloads
// of a tagged entry and of another, and its uploads while the editor deletes
// in a big area. The data file's bytes and the DOS files are checked
// afterwards.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "board_writer/upload_entry.h"
#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "support/board_writer_run.h"
#include "support/test_board.h"
#include "tui/screen_helpers.h"

namespace {

const char *const DataName = "DATA/UTILS.dir";
constexpr int FirstListRow = 5; // the screen row of the list's first row

// One editor in a tmux session of its own.
struct Editor {
    TmuxSession Tmux;
    PaneScreen Screen;

    bool Press(const std::string &key, std::string_view shown) {
        return Tmux.SendKeys({key}) && Tmux.WaitForText(shown, Screen);
    }
    // Conference 1's first area, its list shown with total rows.
    bool OpenList(const TestBoard &board, int total) {
        char shown[24];
        std::snprintf(shown, sizeof shown, "Total Files: %4d", total);
        return Tmux.Start(board.Dir.Path, {VfeditBinary()}) &&
               Tmux.WaitForScreen(MenuShows, Screen) && Press("1", "Area Description") &&
               Press("Enter", shown);
    }
    // Del, Y to the entries and the given answer to the DOS files.
    bool Delete(const std::string &dosFiles) {
        return Press("DC", "Delete File Entries?") && Press("y", "Delete DOS Files?") &&
               Tmux.SendKeys({dosFiles});
    }
    // The note as a message: its lines at rows 10 and 11, yellow on blue.
    bool ShowsNote(const NoteLines &note) {
        const std::string first = "Message: " + std::string(note.First);
        return Tmux.WaitForScreen(
            [&](const PaneScreen &s) {
                return s.TextAt(10, 10, static_cast<int>(first.size())) == first &&
                       s.TextAt(19, 11, static_cast<int>(note.Second.size())) == note.Second &&
                       s.At(10, 10).Background == PaneBlue && s.At(10, 10).Foreground == PaneYellow;
            },
            Screen);
    }
    // The list's row r: "[ " when tagged, then the DOS name.
    std::string Row(int r) const { return Screen.TextAt(3, FirstListRow + r - 1, 14); }
};

std::vector<FileRecord> FiveEntries() {
    std::vector<FileRecord> entries;
    int size = 100;
    for (const char *name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"}) {
        FileRecord entry = PlainEntry(name, size);
        FillBehindTexts(entry, 0x90);
        entries.push_back(entry);
        size += 100;
    }
    return entries;
}

std::string BytesOf(const std::vector<FileRecord> &entries) {
    return std::string(reinterpret_cast<const char *>(entries.data()),
                       entries.size() * sizeof(FileRecord));
}

// The data file's bytes are those records, or where they first differ.
::testing::AssertionResult HoldsRecords(const std::string &bytes,
                                        const std::vector<FileRecord> &expected) {
    const std::string want = BytesOf(expected);
    if (bytes == want) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < bytes.size() && at < want.size() && bytes[at] == want[at])
        ++at;
    const std::size_t record = at / sizeof(FileRecord);
    auto nameAt = [&](const std::string &b) {
        if ((record + 1) * sizeof(FileRecord) > b.size()) return std::string("(none)");
        FileRecord r;
        std::memcpy(&r, b.data() + record * sizeof(FileRecord), sizeof r);
        return r.DosName.Text();
    };
    return ::testing::AssertionFailure()
           << bytes.size() / sizeof(FileRecord) << " records (+"
           << bytes.size() % sizeof(FileRecord) << " bytes) where " << expected.size()
           << " were wanted; record " << record << " (byte " << at % sizeof(FileRecord)
           << ") holds " << nameAt(bytes) << ", wanted " << nameAt(want);
}

struct FiveEntryBoard {
    TestBoard Board;
    std::vector<FileRecord> Entries = FiveEntries();

    FiveEntryBoard() {
        Board.WriteAreas(1, {MakeArea("Utilities", "C:\\FILES\\", "C:\\DATA\\UTILS")});
        Board.WriteEntries(DataName, Entries);
        for (const FileRecord &entry : Entries)
            Board.WriteFile("FILES/" + entry.DosName.Text(),
                            static_cast<std::size_t>(entry.ByteSize.Get()));
    }
};

TEST(BesideABoardE2E,
     ARowDeletedByAnotherEditorStopsTheFirstsDeletionWhichReadsTheListAgainWithItsTag) {
    FiveEntryBoard b;
    Editor first, second;
    ASSERT_TRUE(first.OpenList(b.Board, 5)) << first.Tmux.Problem << first.Screen.Picture();
    ASSERT_TRUE(first.Tmux.SendKeys({"Down", "Down"}));
    ASSERT_TRUE(first.Press("Tab", "Tag Size: 300")) << first.Screen.Picture();
    EXPECT_EQ(first.Row(3), "[ C.ZIP       ") << first.Screen.Picture();

    ASSERT_TRUE(second.OpenList(b.Board, 5)) << second.Tmux.Problem << second.Screen.Picture();
    ASSERT_TRUE(second.Press("Tab", "Tag Size: 100")) << second.Screen.Picture();
    ASSERT_TRUE(second.Delete("n")) << second.Screen.Picture();
    ASSERT_TRUE(second.Tmux.WaitForText("Total Files:    4", second.Screen))
        << second.Screen.Picture();
    const std::vector<FileRecord> left(b.Entries.begin() + 1, b.Entries.end());
    ASSERT_TRUE(HoldsRecords(b.Board.ReadBytes(DataName), left));

    // Row 3 of the first editor's list is D.ZIP's record now: nothing goes.
    ASSERT_TRUE(first.Delete("y")) << first.Screen.Picture();
    ASSERT_TRUE(first.ShowsNote(DataFileChangedNote)) << first.Screen.Picture();
    EXPECT_TRUE(HoldsRecords(b.Board.ReadBytes(DataName), left));
    for (const FileRecord &entry : b.Entries)
        EXPECT_TRUE(b.Board.Exists("FILES/" + entry.DosName.Text())) << entry.DosName.Text();

    ASSERT_TRUE(first.Press("Space", "Total Files:    4")) << first.Screen.Picture();
    EXPECT_TRUE(first.Screen.Has("Tag Size: 300")) << first.Screen.Picture();
    EXPECT_EQ(first.Row(1), "  B.ZIP       ") << first.Screen.Picture();
    EXPECT_EQ(first.Row(2), "[ C.ZIP       ") << first.Screen.Picture();
    EXPECT_EQ(first.Row(3), "  D.ZIP       ") << first.Screen.Picture();

    // The tag read again stands for C.ZIP: deleting it now takes that entry and file.
    ASSERT_TRUE(first.Delete("y")) << first.Screen.Picture();
    ASSERT_TRUE(first.Tmux.WaitForText("Total Files:    3", first.Screen))
        << first.Screen.Picture();
    EXPECT_TRUE(
        HoldsRecords(b.Board.ReadBytes(DataName), {b.Entries[1], b.Entries[3], b.Entries[4]}));
    EXPECT_FALSE(b.Board.Exists("FILES/C.ZIP"));
    EXPECT_TRUE(b.Board.Exists("FILES/A.ZIP"));
    EXPECT_TRUE(b.Board.Exists("FILES/D.ZIP"));
}

// The answer to "Delete DOS Files?" shows at once, before the wait for the
// lock the board holds; then the note.
TEST(BesideABoardE2E, ADeletionWhileTheBoardHoldsALockSaysTheFileIsInUseAndWorksOnceTheLockIsGone) {
    FiveEntryBoard b;
    Editor editor;
    ASSERT_TRUE(editor.OpenList(b.Board, 5)) << editor.Tmux.Problem << editor.Screen.Picture();
    ASSERT_TRUE(editor.Press("Tab", "Tag Size: 100")) << editor.Screen.Picture();
    const auto before = BoardPicture(b.Board);

    // Long enough for the keys and the editor's own wait for the lock.
    BoardWriter board;
    ASSERT_TRUE(board.Start({"hold", b.Board.Path(DataName), "4000"})) << board.Problem;
    ASSERT_TRUE(board.WaitForLine("held")) << board.Problem;
    // The answer is on the screen while the editor waits for the lock.
    ASSERT_TRUE(editor.Delete("n")) << editor.Screen.Picture();
    ASSERT_TRUE(editor.Tmux.WaitForText("Delete DOS Files? n", editor.Screen))
        << editor.Screen.Picture();
    EXPECT_FALSE(editor.Screen.Has("Message: ")) << editor.Screen.Picture();
    ASSERT_TRUE(editor.ShowsNote(DataFileInUseNote)) << editor.Screen.Picture();
    EXPECT_EQ(BoardPicture(b.Board), before);
    ASSERT_TRUE(board.WaitForLine("released")) << board.Problem;

    // The list as it was, its tag kept; Del again goes through.
    ASSERT_TRUE(editor.Press("Space", "Tag Size: 100")) << editor.Screen.Picture();
    EXPECT_EQ(editor.Row(1), "[ A.ZIP       ") << editor.Screen.Picture();
    EXPECT_EQ(BoardPicture(b.Board), before);
    ASSERT_TRUE(editor.Delete("y")) << editor.Screen.Picture();
    ASSERT_TRUE(editor.Tmux.WaitForText("Total Files:    4", editor.Screen))
        << editor.Screen.Picture();
    EXPECT_TRUE(
        HoldsRecords(b.Board.ReadBytes(DataName), {b.Entries.begin() + 1, b.Entries.end()}));
    EXPECT_FALSE(b.Board.Exists("FILES/A.ZIP"));
    EXPECT_TRUE(b.Board.Exists("FILES/B.ZIP"));
    int status = -1;
    ASSERT_TRUE(board.WaitForEnd(status)) << board.Problem;
    EXPECT_EQ(status, 0);
}

// A download changes a record's Downloads in place: of a tagged row's record
// it stops the deletion, and the list read again keeps the tag on that
// entry; of another record it is kept by the deletion.
TEST(BesideABoardE2E, ADownloadOfATaggedEntryStopsADeletionKeepsItsTagAndOneOfAnotherIsKept) {
    FiveEntryBoard b;
    Editor editor;
    ASSERT_TRUE(editor.OpenList(b.Board, 5)) << editor.Tmux.Problem << editor.Screen.Picture();
    ASSERT_TRUE(editor.Tmux.SendKeys({"Down", "Tab", "Down", "Tab"}));
    ASSERT_TRUE(editor.Tmux.WaitForText("Tag Size: 600", editor.Screen)) << editor.Screen.Picture();

    const auto download = [&](int record, int downloads) {
        BoardWriter board;
        int status = -1;
        return board.Start({"downloads", b.Board.Path(DataName), std::to_string(record),
                            std::to_string(downloads)}) &&
               board.WaitForEnd(status) && status == 0;
    };
    std::vector<FileRecord> now = b.Entries;
    ASSERT_TRUE(download(3, 7));
    now[3].Downloads.Set(7);
    ASSERT_TRUE(HoldsRecords(b.Board.ReadBytes(DataName), now));
    ASSERT_TRUE(editor.Delete("n")) << editor.Screen.Picture();
    ASSERT_TRUE(editor.ShowsNote(DataFileChangedNote)) << editor.Screen.Picture();
    EXPECT_TRUE(HoldsRecords(b.Board.ReadBytes(DataName), now));
    // D.ZIP's record was rewritten, but it is still D.ZIP's entry: the tag stays.
    ASSERT_TRUE(editor.Press("Space", "Total Files:    5")) << editor.Screen.Picture();
    EXPECT_TRUE(editor.Screen.Has("Tag Size: 600")) << editor.Screen.Picture();
    EXPECT_EQ(editor.Row(2), "[ B.ZIP       ") << editor.Screen.Picture();
    EXPECT_EQ(editor.Row(3), "  C.ZIP       ") << editor.Screen.Picture();
    EXPECT_EQ(editor.Row(4), "[ D.ZIP       ") << editor.Screen.Picture();

    // C.ZIP, not tagged, is downloaded: the deletion takes B.ZIP and D.ZIP
    // (with the download counted) and keeps C.ZIP's new count.
    ASSERT_TRUE(download(2, 9));
    now[2].Downloads.Set(9);
    ASSERT_TRUE(editor.Delete("n")) << editor.Screen.Picture();
    ASSERT_TRUE(editor.Tmux.WaitForText("Total Files:    3", editor.Screen))
        << editor.Screen.Picture();
    EXPECT_TRUE(HoldsRecords(b.Board.ReadBytes(DataName), {now[0], now[2], now[4]}));
    for (const FileRecord &entry : b.Entries)
        EXPECT_TRUE(b.Board.Exists("FILES/" + entry.DosName.Text())) << entry.DosName.Text();
}

// Sends SIGCONT to a program stopped by a test, whatever the test's end.
struct GoOnAtTheEnd {
    int Pid = 0;
    ~GoOnAtTheEnd() {
        if (Pid > 0) ::kill(Pid, SIGCONT);
    }
};

// A big file's move across drives in one editor, held in the middle of its
// copy (the process stopped, its locks kept, as a slow disk holds it), and a
// second editor on the board: it starts at the menu, not at an interrupted
// operation, and its Del in another area says at once, before its questions,
// that another editor is at work, nothing of that area changed. The move, let go on, finishes
// whole; the second editor's Del then goes through.
TEST(BesideABoardE2E, AMoveAtWorkInOneEditorKeepsAnotherEditorsDeletionUntilItIsDone) {
    constexpr std::size_t Big = 200u << 20;
    const char *const Partial = "DRIVE_D/FILES/.vfedit-part-BIG.ZIP";
    TestBoard board;
    board.WriteAreas(1, {MakeArea("Source", "C:\\FILES\\", "C:\\DATA\\SRC"),
                         MakeArea("Other", "C:\\OTHER\\", "C:\\DATA\\OTH")});
    board.WriteAreas(2, {MakeArea("Dest", "D:\\FILES\\", "C:\\DATA\\DST")});
    const FileRecord big = PlainEntry("BIG.ZIP", static_cast<std::int32_t>(Big));
    const FileRecord small = PlainEntry("SMALL.ZIP", 10);
    board.WriteEntries("DATA/SRC.dir", {big, small});
    board.WriteEntries("DATA/DST.dir", {});
    ASSERT_TRUE(WriteBigFile(board.Path("FILES/BIG.ZIP"), Big));
    board.WriteFile("FILES/SMALL.ZIP", 10);
    board.WriteFile("DRIVE_D/FILES/.keep", 0);
    std::vector<FileRecord> other;
    for (const char *name : {"X.ZIP", "Y.ZIP", "Z.ZIP"}) {
        other.push_back(MakeEntry({.DosName = name, .FilePath = "C:\\OTHER\\", .ByteSize = 100}));
        board.WriteFile(std::string("OTHER/") + name, 100);
    }
    board.WriteEntries("DATA/OTH.dir", other);

    Editor moving, deleting;
    ASSERT_TRUE(moving.OpenList(board, 2)) << moving.Tmux.Problem << moving.Screen.Picture();
    ASSERT_TRUE(moving.Press("Tab", "Tag Size: ") &&
                moving.Press("IC", "Pick Destination Conference") &&
                moving.Press("2", "Pick Destination Area") && moving.Tmux.SendKeys({"Enter"}))
        << moving.Screen.Picture();
    const auto deadline = std::chrono::steady_clock::now() + DefaultDeadline;
    while (HostFileSize(board.Path(Partial)) < (20 << 20)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the copy never got going";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    GoOnAtTheEnd stopped;
    ASSERT_TRUE(moving.Tmux.ProgramPid(stopped.Pid)) << moving.Tmux.Problem;
    ASSERT_EQ(::kill(stopped.Pid, SIGSTOP), 0);

    ASSERT_TRUE(deleting.Tmux.Start(board.Dir.Path, {VfeditBinary()})) << deleting.Tmux.Problem;
    ASSERT_TRUE(deleting.Tmux.WaitForScreen(MenuShows, deleting.Screen))
        << deleting.Screen.Picture();
    ASSERT_TRUE(deleting.Press("1", "Area Description") && deleting.Tmux.SendKeys({"Down"}) &&
                deleting.Press("Enter", "Total Files:    3") &&
                deleting.Press("Tab", "Tag Size: 100"))
        << deleting.Screen.Picture();
    const std::string otherBefore = board.ReadBytes("DATA/OTH.dir");
    // Said at once, before the questions.
    ASSERT_TRUE(deleting.Tmux.SendKeys({"DC"})) << deleting.Tmux.Problem;
    ASSERT_TRUE(deleting.ShowsNote(AnotherOperationNote)) << deleting.Screen.Picture();
    EXPECT_EQ(board.ReadBytes("DATA/OTH.dir"), otherBefore);
    EXPECT_TRUE(board.Exists("OTHER/X.ZIP"));
    ASSERT_TRUE(deleting.Press("Space", "Total Files:    3")) << deleting.Screen.Picture();
    EXPECT_EQ(deleting.Row(1), "[ X.ZIP       ") << deleting.Screen.Picture();

    ASSERT_EQ(::kill(stopped.Pid, SIGCONT), 0);
    ASSERT_TRUE(
        moving.Tmux.WaitForText("Total Files:    1", moving.Screen, std::chrono::seconds(120)))
        << moving.Screen.Picture();
    EXPECT_TRUE(WholeBigFile(board.Path("DRIVE_D/FILES/BIG.ZIP"), Big));
    EXPECT_FALSE(board.Exists("FILES/BIG.ZIP"));
    EXPECT_FALSE(board.Exists(Partial));
    EXPECT_TRUE(HoldsRecords(board.ReadBytes("DATA/SRC.dir"), {small}));
    FileRecord moved = big;
    moved.FilePath.Assign("D:\\FILES\\");
    EXPECT_TRUE(HoldsRecords(board.ReadBytes("DATA/DST.dir"), {moved}));
    EXPECT_FALSE(board.Exists(".vfedit-plan"));
    EXPECT_FALSE(board.Exists(".vfedit-lock"));
    EXPECT_EQ(board.ReadBytes("DATA/OTH.dir"), otherBefore);

    ASSERT_TRUE(deleting.Delete("y")) << deleting.Screen.Picture();
    ASSERT_TRUE(deleting.Tmux.WaitForText("Total Files:    2", deleting.Screen))
        << deleting.Screen.Picture();
    EXPECT_TRUE(HoldsRecords(board.ReadBytes("DATA/OTH.dir"), {other[1], other[2]}));
    EXPECT_FALSE(board.Exists("OTHER/X.ZIP"));
    EXPECT_TRUE(board.Exists("OTHER/Y.ZIP"));
}

// The entries of a busy area, every one told from the others.
std::vector<FileRecord> ManyEntries(int count) {
    std::vector<FileRecord> entries;
    for (int n = 1; n <= count; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "F%06d.ZIP", n);
        entries.push_back(MakeEntry({.DosName = name,
                                     .FilePath = "C:\\FILES\\",
                                     .Description = std::string("Entry ") + name,
                                     .ByteSize = n,
                                     .Uploader = "Sysop"}));
    }
    return entries;
}

TEST(BesideABoardE2E, UploadsDuringADeletionInABigAreaAreEachKeptOnceBehindTheSurvivors) {
    // Uploads keep coming for two seconds or more, well past the few tenths the
    // deletion's keys take, so the deletion meets them even on a busy machine.
    constexpr int Records = 32000, Uploads = 1000;
    TestBoard board;
    board.WriteAreas(1, {MakeArea("Busy", "C:\\FILES\\", "C:\\DATA\\UTILS")});
    const std::vector<FileRecord> entries = ManyEntries(Records);
    board.WriteEntries(DataName, entries);
    Editor editor;
    ASSERT_TRUE(editor.OpenList(board, 2000)) << editor.Tmux.Problem << editor.Screen.Picture();
    ASSERT_EQ(editor.Row(1), "  F000001.ZIP ") << editor.Screen.Picture();
    ASSERT_TRUE(editor.Press("Tab", "Tag Size: 1")) << editor.Screen.Picture();

    BoardWriter uploads;
    ASSERT_TRUE(uploads.Start({"append", board.Path(DataName), std::to_string(Uploads), "2"}))
        << uploads.Problem;
    ASSERT_TRUE(uploads.WaitForLine("appended UP00010.ZIP")) << uploads.Problem;
    ASSERT_TRUE(editor.Delete("n")) << editor.Screen.Picture();
    ASSERT_TRUE(editor.Tmux.WaitForScreen(
        [&](const PaneScreen &s) { return s.TextAt(3, FirstListRow, 14) == "  F000002.ZIP "; },
        editor.Screen))
        << editor.Screen.Picture();
    // Uploads in the file once the deletion is done.
    const off_t uploadedBefore =
        HostFileSize(board.Path(DataName)) / static_cast<off_t>(sizeof(FileRecord)) - (Records - 1);
    int status = -1;
    ASSERT_TRUE(uploads.WaitForEnd(status)) << uploads.Problem;
    ASSERT_EQ(status, 0) << uploads.Lines;
    // The uploads went on after the deletion, so it met some coming.
    EXPECT_LT(uploadedBefore, Uploads);

    // Every record but the first, then every upload, each once and whole, in
    // the order they came.
    std::vector<FileRecord> expected(entries.begin() + 1, entries.end());
    for (int n = 1; n <= Uploads; ++n)
        expected.push_back(UploadEntry(n));
    EXPECT_TRUE(HoldsRecords(board.ReadBytes(DataName), expected));
}

} // namespace
