// Deleting and moving tagged entries while the board runs beside the editor:
// another editor deletes a row, the board appends, rewrites a record or
// holds a lock while the editor waits for a key (SetScriptKeyWaitHook). The
// screens are read cell by cell, and the data files and DOS files afterwards
// byte for byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dos/locks.h"
#include "host/fault_seam.h"
#include "shell/startup.h"
#include "support/logged_operations.h"
#include "support/running_board.h"
#include "support/screen_finders.h"
#include "support/seam_skip.h"
#include "transfer_board.h"
#include "tui/keys.h"
#include "tui/screen_helpers.h"
#include "tui/terminal_script.h"

namespace {

const char *const SourceData = "DATA/SRC.dir";
const char *const DestData = "DATA/DST.dir";
// The names the board's programs open them by.
const char *const SourceDos = "C:\\DATA\\SRC.DIR";
const char *const DestDos = "C:\\DATA\\DST.DIR";
const char *const DestPath = "D:\\FILES\\";

std::string FileText(char name) {
    return std::string("the file ") + name;
}

// Conference 1: area "Source" (C:\FILES\) with A .. D, sizes 100 .. 400, each
// with its file; conference 2: area "Dest" (D:\FILES\) with OWN.ZIP.
struct BesideBoard {
    TestBoard Board;
    std::vector<FileRecord> Source, Dest;

    BesideBoard() {
        Board.WriteAreas(1, {MakeArea("Source", "C:\\FILES\\", "C:\\DATA\\SRC")});
        Board.WriteAreas(2, {MakeArea("Dest", DestPath, "C:\\DATA\\DST")});
        for (char name = 'A'; name <= 'D'; ++name) {
            Source.push_back(
                FullEntry(std::string(1, name) + ".ZIP", "C:\\FILES\\", 100 * (name - 'A' + 1)));
            WriteHostFile(Board.Path(std::string("FILES/") + name + ".ZIP"), FileText(name));
        }
        Dest = {FullEntry("OWN.ZIP", DestPath)};
        Board.WriteEntries(SourceData, Source);
        Board.WriteEntries(DestData, Dest);
        WriteHostFile(Board.Path("DRIVE_D/FILES/OWN.ZIP"), "own");
    }
    FileRecord Moved(std::size_t k) const { return WithFilePath(Source[k], DestPath); }
};

// The data file below the board holds exactly these records, every byte.
::testing::AssertionResult Holds(const TestBoard &board, const std::string &below,
                                 const std::vector<FileRecord> &expected) {
    const std::size_t bytes = board.ReadBytes(below).size();
    if (bytes != expected.size() * sizeof(FileRecord))
        return ::testing::AssertionFailure()
               << below << " holds " << bytes << " bytes, not " << expected.size() << " records";
    return SameRecords(board.ReadEntries(below), expected);
}

// The DOS files of both areas, "name=bytes" each, sorted.
std::vector<std::string> DosFiles(const std::string &root) {
    std::vector<std::string> files;
    for (const char *dir : {"FILES", "DRIVE_D/FILES"})
        for (const auto &item : std::filesystem::directory_iterator(root + "/" + dir)) {
            std::ifstream in(item.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            files.push_back(std::string(dir) + "/" + item.path().filename().string() + "=" + bytes);
        }
    std::sort(files.begin(), files.end());
    return files;
}

// The DOS files as the test expects them: the letters left in FILES, the
// ones moved to DRIVE_D/FILES beside OWN.ZIP.
std::vector<std::string> ExpectedDosFiles(const std::string &left, const std::string &moved) {
    std::vector<std::string> files;
    for (char name : left)
        files.push_back(std::string("FILES/") + name + ".ZIP=" + FileText(name));
    for (char name : moved)
        files.push_back(std::string("DRIVE_D/FILES/") + name + ".ZIP=" + FileText(name));
    files.push_back("DRIVE_D/FILES/OWN.ZIP=own");
    std::sort(files.begin(), files.end());
    return files;
}

// In the child, at a key wait: the data files and the DOS files as they
// stand, into "seen/" below the board, for the parent to compare.
void KeepWhatIsSeen() {
    std::filesystem::create_directory("seen");
    std::filesystem::copy_file(SourceData, "seen/SRC.dir");
    std::filesystem::copy_file(DestData, "seen/DST.dir");
    std::ofstream out("seen/files");
    for (const std::string &file : DosFiles("."))
        out << file << "\n";
}

std::vector<std::string> SeenDosFiles(const TestBoard &board) {
    std::ifstream in(board.Path("seen/files"));
    std::vector<std::string> files;
    for (std::string line; std::getline(in, line);)
        files.push_back(line);
    return files;
}

// beside acts as another program at each key wait k (counted from 0); arm
// runs in the child before the program starts.
ScenarioResult RunProgram(
    const TestBoard &board, const std::vector<std::uint16_t> &keys,
    const std::function<void(int k)> &beside, const std::function<void()> &arm = [] {}) {
    return RunScenario(board.Dir.Path, keys, [beside, arm] {
        LockWaitMilliseconds = 50;
        // One figure of free space on every list, whatever other tests write
        // meanwhile, so that two lists compare cell for cell.
#ifdef VFEDIT_FAULT_SEAM
        PretendDiskFree(5000000000);
#endif
        SetScriptKeyWaitHook(beside);
        arm();
        StartProgram();
    });
}

// The operation on the tagged rows and the answers to its two questions.
struct Operation {
    const char *Name;
    bool Move;
    std::vector<std::uint16_t> Keys() const {
        return Move ? ::Keys({KeyIns, "2", "1"}) : ::Keys({KeyDel, "y", "y"});
    }
};
const Operation Operations[] = {{"a deletion with the DOS files", false}, {"a move", true}};

// The operation's first question, and the screen after its two answers.
const ScreenSnapshot &Asked(const ScenarioResult &r, const Operation &op,
                            std::source_location at = std::source_location::current()) {
    return FirstScreen(r, op.Move ? "Pick Destination Conference" : "Delete File Entries?", at);
}
const ScreenSnapshot &Answered(const ScenarioResult &r, const Operation &op,
                               std::source_location at = std::source_location::current()) {
    return NextKeyWait(r, Asked(r, op, at), 2, at);
}

// The keys from the conference menu: rows tagged as tags says ('T'), the
// operation, its answers (the hook acts at the second answer's wait, key 8
// for four letters of tags), then more.
std::vector<std::uint16_t> OperationKeys(std::string_view tags, const Operation &op,
                                         const std::vector<std::uint16_t> &after) {
    std::vector<std::uint16_t> keys = Keys({"1", KeyEnter});
    for (char c : tags)
        if (c == 'T' || c == '.') keys.push_back(c == 'T' ? KeyTab : KeyDown);
    const std::vector<std::uint16_t> ask = op.Keys();
    keys.insert(keys.end(), ask.begin(), ask.end());
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
}

// The file list's row r (from 1) as the date view shows it, tagged or not.
std::string ListRow(const FileRecord &entry, bool tagged) {
    std::string name = entry.DosName.Text();
    name.resize(12, ' ');
    return (tagged ? "[ " : "  ") + name + " 07/12/1994 " + entry.Description.Text();
}

// What another program does while the second answer waits, and what the
// list read again then shows: the source's records, the tagged rows among
// them and "Tag Size:". The operation, done once more, acts on those rows.
struct Change {
    const char *Name;
    std::function<void()> Act;
    std::vector<FileRecord> Now; // the source's records afterwards, the list's rows
    std::vector<bool> Tagged;    // which rows of the list are tagged
    const char *TagSize;
};

// Rows 3 and 4 (C, D) of four are tagged. Another editor deletes a row
// (after row 1, row 4 is behind the file's end), or the board rewrites row
// 3's record, a download: a row no longer stands for the record it was
// loaded from. Nothing is deleted or moved; the note says why, the list is
// read again with each tag on the entry it was set on, wherever it is now
// and whatever the download changed in it, a deleted entry's tag gone, and
// the next Del or Ins acts on those. A record changed beyond its counters
// (another description) holds another entry: the tag set on C goes.
TEST(BesideBoard, ARowWhoseRecordChangedStopsTheOperationAndTheListIsReadAgain) {
    const std::vector<FileRecord> source = BesideBoard().Source;
    const FileRecord &a = source[0], &b = source[1], &c = source[2], &d = source[3];
    FileRecord downloaded = c;
    downloaded.Downloads.Set(78);
    const auto download = [downloaded](std::int64_t record) {
        RewriteAsBoard(SourceDos, record, [downloaded](FileRecord &e) { e = downloaded; });
    };
    FileRecord redescribed = c;
    redescribed.Description.Assign("Another About C");
    const Change changes[] = {
        {"another editor deletes row 1",
         [] { RemoveAsOtherEditor(SourceDos, 0); },
         {b, c, d},
         {false, true, true},
         "Tag Size: 700 "},
        {"the board rewrites row 3",
         [download] { download(2); },
         {a, b, downloaded, d},
         {false, false, true, true},
         "Tag Size: 700 "},
        {"another editor deletes row 1, then the board rewrites C",
         [download] {
             RemoveAsOtherEditor(SourceDos, 0);
             download(1);
         },
         {b, downloaded, d},
         {false, true, true},
         "Tag Size: 700 "},
        {"another editor deletes row 3",
         [] { RemoveAsOtherEditor(SourceDos, 2); },
         {a, b, d},
         {false, false, true},
         "Tag Size: 400 "},
        {"another program changes C's description",
         [redescribed] {
             RewriteAsBoard(SourceDos, 2, [redescribed](FileRecord &e) { e = redescribed; });
         },
         {a, b, redescribed, d},
         {false, false, false, true},
         "Tag Size: 400 "},
    };
    for (const Operation &op : Operations)
        for (const Change &ch : changes) {
            SCOPED_TRACE(testing::Message() << op.Name << ", " << ch.Name);
            BesideBoard bb;
            const std::function<void()> act = ch.Act;
            const std::vector<std::uint16_t> again = op.Keys();
            std::vector<std::uint16_t> after = Keys({" "});
            after.insert(after.end(), again.begin(), again.end());
            after.insert(after.end(), {KeyEsc, KeyEsc, KeyEsc});
            ScenarioResult r = RunProgram(bb.Board, OperationKeys("..TT", op, after), [act](int k) {
                if (k == 8) act();
                if (k == 9) KeepWhatIsSeen();
            });
            const ScreenSnapshot &note = Answered(r, op);
            EXPECT_TRUE(ShowsNote(note, DataFileChangedNote)) << r.ExitCode;
            EXPECT_TRUE(Holds(bb.Board, "seen/SRC.dir", ch.Now));
            EXPECT_TRUE(Holds(bb.Board, "seen/DST.dir", bb.Dest));
            EXPECT_EQ(SeenDosFiles(bb.Board), ExpectedDosFiles("ABCD", ""));

            const ScreenSnapshot &list = NextKeyWait(r, note);
            EXPECT_TRUE(HasTextAt(list, 1, 25, "Total Files:    " + std::to_string(ch.Now.size())))
                << ScreenPicture(list);
            EXPECT_TRUE(HasTextAt(list, 62, 1, ch.TagSize));
            std::vector<FileRecord> kept, dest = bb.Dest;
            std::string left = "ABCD", gone;
            for (std::size_t row = 0; row < ch.Now.size(); ++row) {
                EXPECT_TRUE(HasTextAt(list, 3, static_cast<int>(5 + row),
                                      ListRow(ch.Now[row], ch.Tagged[row])))
                    << "row " << row + 1;
                if (!ch.Tagged[row]) {
                    kept.push_back(ch.Now[row]);
                    continue;
                }
                const char name = ch.Now[row].DosName.Text()[0];
                left.erase(left.find(name), 1);
                gone += name;
                if (op.Move) dest.push_back(WithFilePath(ch.Now[row], DestPath));
            }
            EXPECT_TRUE(Holds(bb.Board, SourceData, kept));
            EXPECT_TRUE(Holds(bb.Board, DestData, dest));
            EXPECT_EQ(DosFiles(bb.Board.Dir.Path), ExpectedDosFiles(left, op.Move ? gone : ""));
            EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
        }
}

// Row 2 holds a copy of C's entry (another Downloads) and row 3, C, is
// tagged. A row whose record is an untagged row's as loaded stands for that
// row: it takes no tag by its entry, whether the tagged record was deleted
// (the tag is dropped; Del has nothing to ask) or rewritten (the tag stays
// on it, behind the copy).
TEST(BesideBoard, ATagGoesToNoRowThatStandsForAnUntaggedOne) {
    const std::vector<FileRecord> plain = BesideBoard().Source;
    FileRecord copy = plain[2], downloaded = plain[2];
    copy.Downloads.Set(5);
    downloaded.Downloads.Set(78);
    const std::vector<FileRecord> source = {plain[0], copy, plain[2], plain[3]};
    const struct {
        const char *Name;
        bool Deleted; // row 3 deleted by another editor, else its record rewritten by the board
        std::vector<FileRecord> Now;
        std::vector<bool> Tagged;
        const char *TagSize;
        std::vector<FileRecord> Kept; // after Del, y, n
    } cases[] = {
        {"row 3 deleted",
         true,
         {plain[0], copy, plain[3]},
         {false, false, false},
         "Tag Size: 0 ",
         {plain[0], copy, plain[3]}},
        {"row 3 rewritten",
         false,
         {plain[0], copy, downloaded, plain[3]},
         {false, false, true, false},
         "Tag Size: 300 ",
         {plain[0], copy, plain[3]}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        BesideBoard b;
        b.Board.WriteEntries(SourceData, source);
        const bool deleted = c.Deleted;
        ScenarioResult r = RunProgram(
            b.Board,
            OperationKeys("..T.", Operations[0],
                          Keys({" ", KeyDel, "y", "n", KeyEsc, KeyEsc, KeyEsc})),
            [deleted, downloaded](int k) {
                if (k != 8) return;
                if (deleted)
                    RemoveAsOtherEditor(SourceDos, 2);
                else
                    RewriteAsBoard(SourceDos, 2, [downloaded](FileRecord &e) { e = downloaded; });
            });
        const ScreenSnapshot &note = Answered(r, Operations[0]);
        EXPECT_TRUE(ShowsNote(note, DataFileChangedNote));
        const ScreenSnapshot &list = NextKeyWait(r, note);
        EXPECT_TRUE(HasTextAt(list, 62, 1, c.TagSize)) << ScreenPicture(list);
        for (std::size_t row = 0; row < c.Now.size(); ++row)
            EXPECT_TRUE(
                HasTextAt(list, 3, static_cast<int>(5 + row), ListRow(c.Now[row], c.Tagged[row])))
                << "row " << row + 1;
        // No tag left, no question: Del shows the list again at once.
        const ScreenSnapshot &afterDel = NextKeyWait(r, list);
        EXPECT_EQ(ScreenHas(afterDel, "Delete File Entries?"), !c.Deleted)
            << ScreenPicture(afterDel);
        EXPECT_TRUE(Holds(b.Board, SourceData, c.Kept));
        EXPECT_EQ(DosFiles(b.Board.Dir.Path), ExpectedDosFiles("ABCD", ""));
        EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
    }
}

// Rows 2 and 3 hold C twice, row 3 tagged: to the byte (another editor then
// deletes row 1), or alike with other Downloads (the board then counts a
// download on each). Read again, rows of one record keep their order, so the
// tag stays on the second; two rewritten rows holding the tagged entry are
// told apart by nothing, so the tag goes to neither.
TEST(BesideBoard, TagsOnEntriesAlikeKeepTheirOrderOrGoToNoRow) {
    const std::vector<FileRecord> plain = BesideBoard().Source;
    FileRecord alike = plain[2], first = plain[2], second = plain[2];
    alike.Downloads.Set(5);
    first.Downloads.Set(78);
    second.Downloads.Set(79);
    const struct {
        const char *Name;
        std::vector<FileRecord> Source;
        std::function<void()> Act;
        std::vector<FileRecord> Now;
        std::vector<bool> Tagged;
        const char *TagSize;
    } cases[] = {
        {"one record twice, row 1 deleted",
         {plain[0], plain[2], plain[2], plain[3]},
         [] { RemoveAsOtherEditor(SourceDos, 0); },
         {plain[2], plain[2], plain[3]},
         {false, true, false},
         "Tag Size: 300 "},
        {"entries alike, both rewritten",
         {plain[0], plain[2], alike, plain[3]},
         [first, second] {
             RewriteAsBoard(SourceDos, 1, [first](FileRecord &e) { e = first; });
             RewriteAsBoard(SourceDos, 2, [second](FileRecord &e) { e = second; });
         },
         {plain[0], first, second, plain[3]},
         {false, false, false, false},
         "Tag Size: 0 "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        BesideBoard b;
        b.Board.WriteEntries(SourceData, c.Source);
        const std::function<void()> act = c.Act;
        ScenarioResult r = RunProgram(
            b.Board, OperationKeys("..T.", Operations[0], Keys({" ", KeyEsc, KeyEsc, KeyEsc})),
            [act](int k) {
                if (k == 8) act();
            });
        const ScreenSnapshot &note = Answered(r, Operations[0]);
        EXPECT_TRUE(ShowsNote(note, DataFileChangedNote));
        const ScreenSnapshot &list = NextKeyWait(r, note);
        EXPECT_TRUE(HasTextAt(list, 62, 1, c.TagSize)) << ScreenPicture(list);
        for (std::size_t row = 0; row < c.Now.size(); ++row)
            EXPECT_TRUE(
                HasTextAt(list, 3, static_cast<int>(5 + row), ListRow(c.Now[row], c.Tagged[row])))
                << "row " << row + 1;
        EXPECT_TRUE(Holds(b.Board, SourceData, c.Now));
    }
}

// Another editor deletes row 1 and the board counts downloads of C and D
// while the list waits for the Tab on row 3, which still shows C: the record
// there is D's now, so the tag keeps no entry of its own, and when the list is
// read again (neither record is as loaded) it goes to no row, never to D's.
TEST(BesideBoard, ATagSetOnARowWhoseRecordChangedTakesNoOtherEntry) {
    const std::vector<FileRecord> source = BesideBoard().Source;
    FileRecord c = source[2], d = source[3];
    c.Downloads.Set(78);
    d.Downloads.Set(79);
    const std::vector<FileRecord> now = {source[1], c, d};
    BesideBoard bb;
    ScenarioResult r = RunProgram(
        bb.Board, OperationKeys("..T", Operations[0], Keys({" ", KeyEsc, KeyEsc, KeyEsc})),
        [c, d](int k) {
            if (k != 4) return;
            RemoveAsOtherEditor(SourceDos, 0);
            RewriteAsBoard(SourceDos, 1, [c](FileRecord &e) { e = c; });
            RewriteAsBoard(SourceDos, 2, [d](FileRecord &e) { e = d; });
        });
    const ScreenSnapshot &note = Answered(r, Operations[0]);
    EXPECT_TRUE(ShowsNote(note, DataFileChangedNote)) << ScreenPicture(note);
    const ScreenSnapshot &list = NextKeyWait(r, note);
    EXPECT_TRUE(HasTextAt(list, 62, 1, "Tag Size: 0 ")) << ScreenPicture(list);
    for (std::size_t row = 0; row < now.size(); ++row)
        EXPECT_TRUE(HasTextAt(list, 3, static_cast<int>(5 + row), ListRow(now[row], false)))
            << "row " << row + 1;
    EXPECT_TRUE(Holds(bb.Board, SourceData, now));
    EXPECT_TRUE(Holds(bb.Board, DestData, bb.Dest));
    EXPECT_EQ(DosFiles(bb.Board.Dir.Path), ExpectedDosFiles("ABCD", ""));
    EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
}

// Rows 2 and 4 (B, D) of four are tagged. The board appends an entry, or rewrites
// row 3's record, which lies between them but is not acted on: neither is a
// change of the rows' records, and the operation goes ahead; the appended
// entry stays once, behind the survivors, and the rewritten record as the
// board wrote it.
TEST(BesideBoard, AnAppendOrARewriteOfAnUntaggedRowLetsTheOperationGoAhead) {
    const FileRecord upload = FullEntry("UP.ZIP", "C:\\FILES\\", 900);
    FileRecord rewritten = BesideBoard().Source[2];
    rewritten.Downloads.Set(78);
    for (const Operation &op : Operations)
        for (bool append : {true, false}) {
            SCOPED_TRACE(testing::Message() << op.Name << (append ? ", an append" : ", a rewrite"));
            BesideBoard b;
            ScenarioResult r = RunProgram(
                b.Board, OperationKeys(".T.T", op, Keys({KeyEsc, KeyEsc, KeyEsc})),
                [append, upload, rewritten](int k) {
                    if (k != 8) return;
                    if (append)
                        AppendAsBoard(SourceDos, upload);
                    else
                        RewriteAsBoard(SourceDos, 2, [rewritten](FileRecord &e) { e = rewritten; });
                });
            for (const ScreenSnapshot &s : r.Screens)
                EXPECT_NE(AttrAt(s, 40, 12), 0x4F) << "a note\n" << ScreenPicture(s);
            std::vector<FileRecord> kept = {b.Source[0], b.Source[2]};
            if (append)
                kept.push_back(upload);
            else
                kept[1] = rewritten;
            EXPECT_TRUE(Holds(b.Board, SourceData, kept));
            std::vector<FileRecord> dest = b.Dest;
            if (op.Move) dest.insert(dest.end(), {b.Moved(1), b.Moved(3)});
            EXPECT_TRUE(Holds(b.Board, DestData, dest));
            EXPECT_EQ(DosFiles(b.Board.Dir.Path), ExpectedDosFiles("AC", op.Move ? "BD" : ""));
            const ScreenSnapshot *list =
                FindScreen(r, "Total Files:    " + std::to_string(kept.size()));
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(HasTextAt(*list, 3, 6, ListRow(kept[1], false)));
            EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
        }
}

#ifdef VFEDIT_FAULT_SEAM
// The keys of an operation on rows 3 and 4 stopped by another program at
// its second answer: a key for the note, the operation once more, and out.
std::vector<std::uint16_t> StoppedThenAgainKeys(const Operation &op) {
    const std::vector<std::uint16_t> again = op.Keys();
    std::vector<std::uint16_t> after = Keys({" "});
    after.insert(after.end(), again.begin(), again.end());
    after.insert(after.end(), {KeyEsc, KeyEsc, KeyEsc});
    return OperationKeys("..TT", op, after);
}

// Such a run: the note after the two answers, at key 9, where the child kept
// what it saw (KeepWhatIsSeen) and made "locked" if the editor held a data
// file's lock meanwhile; nothing changed by then; the list as it was before
// the operation's key, cell for cell, its tags and highlight too; then the
// operation done.
void ExpectStoppedThenDone(const BesideBoard &b, const ScenarioResult &r, const Operation &op,
                           const NoteLines &note) {
    const ScreenSnapshot &noted = Answered(r, op);
    EXPECT_TRUE(ShowsNote(noted, note)) << ScreenPicture(noted);
    EXPECT_FALSE(b.Board.Exists("locked"));
    EXPECT_TRUE(Holds(b.Board, "seen/SRC.dir", b.Source));
    EXPECT_TRUE(Holds(b.Board, "seen/DST.dir", b.Dest));
    EXPECT_EQ(SeenDosFiles(b.Board), ExpectedDosFiles("ABCD", ""));

    const ScreenSnapshot &list = NextKeyWait(r, noted);
    EXPECT_TRUE(HasTextAt(list, 1, 25, "Total Files:    4")) << ScreenPicture(list);
    EXPECT_TRUE(HasTextAt(list, 62, 1, "Tag Size: 700 "));
    EXPECT_TRUE(HasTextAt(list, 3, 7, ListRow(b.Source[2], true)));
    EXPECT_TRUE(HasTextAt(list, 3, 8, ListRow(b.Source[3], true)));
    EXPECT_TRUE(SameScreen(list, ScreenBefore(r, Asked(r, op), "Total Files:")));

    EXPECT_TRUE(Holds(b.Board, SourceData, {b.Source[0], b.Source[1]}));
    std::vector<FileRecord> dest = b.Dest;
    if (op.Move) dest.insert(dest.end(), {b.Moved(2), b.Moved(3)});
    EXPECT_TRUE(Holds(b.Board, DestData, dest));
    EXPECT_EQ(DosFiles(b.Board.Dir.Path), ExpectedDosFiles("AB", op.Move ? "CD" : ""));
    EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
}
#endif

// Another program holds a lock over the source's or the destination's data
// file when the operation comes: the note says so at once (the lock is tried
// for LockWaitMilliseconds), nothing is changed and the editor holds no lock
// while the note waits; the list stays as it was, its tags too, and once the
// lock is gone the same keys do the operation.
TEST(BesideBoard, ALockHeldByAnotherProgramStopsTheOperationUntilItGoes) {
#ifndef VFEDIT_FAULT_SEAM
    // The list is compared whole with the one before: one free space figure.
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const struct {
        const char *Name;
        const Operation &Op;
        const char *Locked;
    } cases[] = {
        {"a deletion, the source locked", Operations[0], SourceDos},
        {"a move, the source locked", Operations[1], SourceDos},
        {"a move, the destination locked", Operations[1], DestDos},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        BesideBoard b;
        const std::string held = b.Board.Path("held.dir");
        const char *locked = c.Locked;
        ScenarioResult r = RunProgram(b.Board, StoppedThenAgainKeys(c.Op), [locked, held](int k) {
            if (k == 8) HoldLockAsBoard(locked);
            if (k != 9) return;
            KeepWhatIsSeen();
            const char *other = locked == SourceDos ? DestDos : SourceDos;
            if (!HoldsNoLock(other)) std::filesystem::create_directory("locked");
            ReleaseHeldLock(held);
        });
        EXPECT_TRUE(Holds(b.Board, "held.dir", c.Locked == SourceDos ? b.Source : b.Dest));
        ExpectStoppedThenDone(b, r, c.Op, DataFileInUseNote);
    }
#endif
}

// Another editor's move or deletion is at work when the operation comes: its
// plan stands and it holds the plan lock. The note says so (not that an
// operation was interrupted), nothing is changed and no data file is locked
// while the note waits; the list stays as it was, its tags too, and once the
// other editor is done the same keys do the operation.
TEST(BesideBoard, AnotherEditorsOperationAtWorkStopsTheOperationUntilItIsDone) {
#ifndef VFEDIT_FAULT_SEAM
    // The list is compared whole with the one before: one free space figure.
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const Operation &op : Operations) {
        SCOPED_TRACE(op.Name);
        BesideBoard b;
        ScenarioResult r = RunProgram(b.Board, StoppedThenAgainKeys(op), [](int k) {
            if (k == 8) {
                HoldPlanLockAsOtherEditor();
                WriteHostFile(".vfedit-plan", "the other editor's plan");
            }
            if (k != 9) return;
            KeepWhatIsSeen();
            if (!HoldsNoLock(SourceDos) || !HoldsNoLock(DestDos))
                std::filesystem::create_directory("locked");
            std::filesystem::remove(".vfedit-plan");
            ReleasePlanLock();
        });
        ExpectStoppedThenDone(b, r, op, AnotherOperationNote);
        EXPECT_FALSE(b.Board.Exists(".vfedit-plan"));
        EXPECT_FALSE(b.Board.Exists(".vfedit-lock"));
    }
#endif
}

// Another editor holds the plan lock when Del or Ins comes, before its
// questions or its pick: that it is at work is said at once, asked without
// taking its lock, with the bell; no question is asked and nothing changes.
TEST(BesideBoard, AnotherEditorsOperationAtWorkIsSaidBeforeTheQuestions) {
    for (const Operation &op : Operations) {
        SCOPED_TRACE(op.Name);
        BesideBoard b;
        const std::vector<std::uint16_t> keys =
            Keys({"1", KeyEnter, KeyTab, op.Move ? KeyIns : KeyDel, " ", KeyEsc, KeyEsc, KeyEsc});
        ScenarioResult r = RunProgram(b.Board, keys, [](int k) {
            if (k == 2) HoldPlanLockAsOtherEditor();
        });
        const ScreenSnapshot &note = FirstScreen(r, Shown(10, 10, "Message: "));
        EXPECT_TRUE(ShowsNote(note, AnotherOperationNote));
        // The bell, once: at the note.
        EXPECT_EQ(note.Beeps, 1);
        EXPECT_TRUE(ScreenHas(ScreenBefore(r, note, "Tag Size: 100"), "[ A.ZIP"));
        for (const ScreenSnapshot &s : r.Screens) {
            EXPECT_FALSE(ScreenHas(s, "Delete File Entries?"));
            EXPECT_FALSE(ScreenHas(s, "Pick Destination Conference"));
        }
        EXPECT_TRUE(Holds(b.Board, SourceData, b.Source));
        EXPECT_TRUE(Holds(b.Board, DestData, b.Dest));
        EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
    }
}

// D.ZIP's entry edited from the list, then tagged and deleted or moved, arm
// run in the child first: the row stands for the record the edit wrote, so
// the operation acts on it without a note, and nothing of its own is left.
void EditThenDeleteOrMove(const Operation &op, const std::function<void()> &arm) {
    BesideBoard b;
    std::vector<std::uint16_t> keys =
        Keys({"1", KeyEnter, KeyEnd, KeyEnter, "New ", KeyPgDn, KeyTab});
    const std::vector<std::uint16_t> ask = op.Keys();
    keys.insert(keys.end(), ask.begin(), ask.end());
    keys.insert(keys.end(), {KeyEsc, KeyEsc, KeyEsc});
    const auto nothingBeside = [](int) {};
    ScenarioResult r = RunProgram(b.Board, keys, nothingBeside, arm);
    for (const ScreenSnapshot &s : r.Screens)
        EXPECT_NE(AttrAt(s, 40, 12), 0x4F) << "a note\n" << ScreenPicture(s);
    FileRecord edited = b.Source[3];
    edited.Description.Assign("New All of D.ZIP");
    EXPECT_TRUE(Holds(b.Board, SourceData, {b.Source[0], b.Source[1], b.Source[2]}));
    std::vector<FileRecord> dest = b.Dest;
    if (op.Move) dest.push_back(WithFilePath(edited, DestPath));
    EXPECT_TRUE(Holds(b.Board, DestData, dest));
    EXPECT_EQ(DosFiles(b.Board.Dir.Path), ExpectedDosFiles("ABC", op.Move ? "D" : ""));
    EXPECT_FALSE(b.Board.Exists(".vfedit-plan"));
    EXPECT_FALSE(b.Board.Exists(".vfedit-lock"));
    EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
}

TEST(BesideBoard, ARowEditedInTheListIsTheRecordItsEditWrote) {
    for (const Operation &op : Operations) {
        SCOPED_TRACE(op.Name);
        EditThenDeleteOrMove(op, [] {});
    }
}

#ifdef VFEDIT_FAULT_SEAM
// Which open of the whole run, from the program's start, is the first of a
// host path ending in end, from a logged run of the same keys.
int NthOpenOf(const std::vector<std::uint16_t> &keys, const std::string &end) {
    BesideBoard b;
    RunProgram(
        b.Board, keys, [](int) {}, [] { KeepOperationsIn("ops-log"); });
    return NthOfKindOn(LoggedOperations(b.Board.Path("ops-log")), "open", end);
}
#endif

// The board counts a download on C, a tagged row, after the move's check
// and before the move takes its locks (the plan lock's open): under the
// locks the move looks at the tagged rows again, says the data file
// changed, and moves nothing; the list read again keeps both tags.
TEST(BesideBoard, ARowChangedBetweenTheMovesCheckAndItsLocksStopsTheMove) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const std::vector<std::uint16_t> keys =
        OperationKeys("..TT", Operations[1], Keys({" ", KeyEsc, KeyEsc, KeyEsc}));
    const int n = NthOpenOf(keys, "/.vfedit-lock");
    BesideBoard b;
    FileRecord downloaded = b.Source[2];
    downloaded.Downloads.Set(78);
    ScenarioResult r = RunProgram(
        b.Board, keys, [](int) {},
        [n, downloaded] {
            RunBeforeOperationOf(HostOperation::Open, n, [downloaded] {
                RewriteAsBoard(SourceDos, 2, [downloaded](FileRecord &e) { e = downloaded; });
            });
        });
    const ScreenSnapshot &note =
        FirstScreen(r, Shown(10, 10, "Message: " + std::string(DataFileChangedNote.First)));
    EXPECT_TRUE(ShowsNote(note, DataFileChangedNote));
    EXPECT_TRUE(Holds(b.Board, SourceData, {b.Source[0], b.Source[1], downloaded, b.Source[3]}));
    EXPECT_TRUE(Holds(b.Board, DestData, b.Dest));
    EXPECT_EQ(DosFiles(b.Board.Dir.Path), ExpectedDosFiles("ABCD", ""));
    EXPECT_FALSE(b.Board.Exists(".vfedit-plan"));
    const ScreenSnapshot &list = NextKeyWait(r, note);
    EXPECT_TRUE(HasTextAt(list, 62, 1, "Tag Size: 700 ")) << ScreenPicture(list);
    EXPECT_TRUE(HasTextAt(list, 3, 7, ListRow(downloaded, true)));
    EXPECT_TRUE(HasTextAt(list, 3, 8, ListRow(b.Source[3], true)));
    EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
#endif
}

// While a move across drives copies its files, another program asks for a
// lock over the first tagged record alone (C's, of C and D): the move holds
// the source locked from that record on, so it is refused.
TEST(BesideBoard, AMoveHoldsTheSourceLockedFromItsFirstTaggedRecord) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    BesideBoard b;
    const std::string refused = b.Board.Path("refused"), granted = b.Board.Path("granted");
    ScenarioResult r = RunProgram(
        b.Board, OperationKeys("..TT", Operations[1], Keys({KeyEsc, KeyEsc, KeyEsc})), [](int) {},
        [refused, granted] {
            RunBeforeOperationOf(HostOperation::Copy, 1, [refused, granted] {
                const auto record = static_cast<std::int64_t>(sizeof(FileRecord));
                std::filesystem::create_directory(
                    HoldsNoLock(SourceDos, 2 * record, record) ? granted : refused);
            });
        });
    EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
    EXPECT_TRUE(b.Board.Exists("refused"));
    EXPECT_FALSE(b.Board.Exists("granted"));
    EXPECT_TRUE(Holds(b.Board, DestData, {b.Dest[0], b.Moved(2), b.Moved(3)}));
#endif
}

// A filesystem where the host keeps no locks refuses every one of them with
// one of these: the edit, the deletion and the move go ahead unlocked, each
// record looked at again before it is changed.
TEST(BesideBoard, WhereTheHostKeepsNoLocksEditsDeletionsAndMovesGoAhead) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (int error : {ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL})
        for (const Operation &op : Operations) {
            SCOPED_TRACE(testing::Message() << op.Name << ", " << std::strerror(error));
            EditThenDeleteOrMove(op, [error] { PretendLocksFail(error); });
        }
#endif
}

} // namespace
