// The offline screen through the whole program: "." on area 1 of conference 1,
// on boards written for each case; the data file is compared byte for byte
// afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commands/add.h"
#include "dos/clock.h"
#include "dos/locks.h"
#include "mkboard/archives.h"
#include "offline_board.h"
#include "shell/startup.h"
#include "support/running_board.h"
#include "support/scenario.h"
#include "support/screen_finders.h"
#include "tui/keys.h"
#include "tui/screen_helpers.h"

namespace {

// 78 characters wide, for columns 2 to 79 of row 25; the check puts a blank on either side to
// cover the whole 80-column row.
const std::string HelpLine =
    "              [TAB] = Tag  [INS] = Add Tagged Files  [ESC] = Exit             ";

// The clock stands just before midnight and moves 4 s at every reading of the
// time. beside, when given, acts as another program at each key wait.
ScenarioResult RunProgram(const TestBoard &board, const std::vector<std::uint16_t> &keys,
                          const std::function<void(int k)> &beside = {}) {
    return RunScenario(board.Dir.Path, keys, [beside] {
        // Each new entry's form takes one reading, so the first is stamped 23:59:58, the second
        // 00:00:02 and the third 00:00:06. A further reading of the time before or between the
        // forms would shift the stamps the tests expect.
        SetClockForTests(2024, 5, 17, 23, 59, 58, 4);
        // Keeps the wait for a held lock short, since one test has the data file locked when an
        // entry is saved.
        LockWaitMilliseconds = 50;
        // An empty std::function tests false, so the hook is set only when the caller gave one.
        if (beside) SetScriptKeyWaitHook(beside);
        StartProgram();
    });
}

// Conference 1, "." on its first area, then the given keys.
std::vector<std::uint16_t> Offline(std::initializer_list<KeyItem> keys) {
    // These two keys are numbers 0 and 1 in the count that beside receives, so the first key given
    // by a test is number 2.
    std::vector<std::uint16_t> all = Keys({"1", "."});
    std::vector<std::uint16_t> rest = Keys(keys);
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// Files in the root of D: (DRIVE_D), which has no "." and "..".
void WriteRootFiles(const TestBoard &board,
                    const std::vector<std::pair<std::string, std::uint64_t>> &files) {
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it; it also needs the
    // helper to return void.
    for (const auto &[name, size] : files)
        ASSERT_TRUE(WriteHostFileOfSize(board.Path("DRIVE_D/" + name), size)) << name;
}

FileRecord NewEntry(const std::string &name, const std::string &path, std::int32_t size,
                    std::uint32_t stamp) {
    FileRecord r;
    // Entries are compared as raw bytes, so every byte that is not set below has to be zero, not
    // whatever the memory held.
    std::memset(&r, 0, sizeof r);
    r.DosName.Assign(name);
    r.FilePath.Assign(path);
    r.ByteSize.Set(size);
    r.UploadStamp.Set(stamp);
    // A new entry carries the same moment in both stamps, the one its form showed.
    r.ValidationStamp.Set(stamp);
    return r;
}

bool IsAreaList(const ScreenSnapshot &s) {
    return ScreenHas(s, "Area Description");
}
const Shown EditorShown = " DOS File Name:";
bool IsEditor(const ScreenSnapshot &s) {
    return EditorShown.On(s);
}

// The offline list as its first k keys leave it.
const ScreenSnapshot &OfflineList(const ScenarioResult &r, std::size_t k = 0,
                                  std::source_location at = std::source_location::current()) {
    // The title at column 33, row 7 marks the list. With k above 0 the result is whatever screen
    // stands k key waits later, which may be a form or the area list; passing at along keeps the
    // caller's place in the source.
    const ScreenSnapshot &first = FirstScreen(r, {33, 7, "Add Offline Files"}, at);
    return k == 0 ? first : NextKeyWait(r, first, k, at);
}

// The screen that the area list's "." leads to.
const ScreenSnapshot &AfterPeriod(const ScenarioResult &r,
                                  std::source_location at = std::source_location::current()) {
    // Does not look for the list's title, so it also serves the cases where a message comes up in
    // place of the list.
    return NextKeyWait(r, FirstScreen(r, "Area Description", at), 1, at);
}

// Pick rows stand from row 9, inside the frame from column 24.
std::string PickRow(const ScreenSnapshot &s, int row) {
    // Pick row 1 is screen row 9. The 35 characters fill columns 24 to 58, including the tag
    // brackets at both ends; the frame's right side is column 59, index 58 in Cells.
    return TextAt(s, 24, 8 + row, 35);
}
// Finds the row by attribute 10 in its first column, and gives 0 when none of the first rows rows
// has it.
int HighlightedRow(const ScreenSnapshot &s, int rows) {
    for (int row = 1; row <= rows; ++row)
        if (AttrAt(s, 24, 8 + row) == 10) return row;
    return 0;
}

// An entry matches its file without regard to case: "a.zip" keeps A.ZIP off the list. A read-only
// file and a directory are still offered, the directory with size 0, and so are "." and ".."
// because the area is not a drive root.
TEST(OfflineFiles, ListsTheFilesThatHaveNoEntry) {
    TestBoard board;
    std::vector<FileRecord> entries = {PlainEntry("a.zip")};
    WriteOfflineArea(board, &entries);
    board.WriteFile("FILES/A.ZIP", 5);
    board.WriteFile("FILES/B.ZIP", 1234);
    board.WriteFile("FILES/LOCKED.TXT", 10);
    ASSERT_EQ(::chmod(board.Path("FILES/LOCKED.TXT").c_str(), 0444), 0);
    ASSERT_EQ(::mkdir(board.Path("FILES/SUB").c_str(), 0755), 0);
    SetModified(board, "FILES/B.ZIP", 1995, 6, 7);
    SetModified(board, "FILES/LOCKED.TXT", 2000, 1, 2);
    SetModified(board, "FILES/SUB", 1980, 1, 1);
    // Creating files and SUB changes the time of FILES itself, so its date is set last. It is the
    // date expected on the "." row.
    SetModified(board, "FILES", 2024, 12, 31);

    // The keys run out while the list is shown: a stop leaves the swap file.
    ScenarioResult shown = RunProgram(board, Offline({}));
    EXPECT_EQ(shown.ExitCode, ScriptEndExitCode);
    EXPECT_TRUE(board.Exists("newfiler.vxa"));
    const ScreenSnapshot &s = OfflineList(shown);
    EXPECT_TRUE(HasTextAt(s, 27, 4, "Vantorix v1.40 File Base Editor"));
    EXPECT_TRUE(HasTextAt(s, 33, 7, "Add Offline Files"));
    EXPECT_EQ(AttrAt(s, 33, 7), 0x1E);
    EXPECT_TRUE(HasTextAt(s, 1, 25, " " + HelpLine + " "));
    EXPECT_EQ(AttrAt(s, 2, 25), 0x1E);
    EXPECT_EQ(AttrAt(s, 79, 25), 0x1E);
    EXPECT_FALSE(ScreenHas(s, "Searching For:"));
    // Five rows: the window ends on row 14.
    EXPECT_EQ(s.Cells[7][22].Char, 213);
    EXPECT_EQ(s.Cells[7][58].Char, 184);
    // The top edge is on row 8 and five rows follow on 9 to 13, which puts the bottom edge on row
    // 14, index 13 here.
    EXPECT_EQ(s.Cells[13][22].Char, 212);
    EXPECT_EQ(s.Cells[13][58].Char, 190);
    EXPECT_EQ(AttrAt(s, 23, 8), 15);
    // The blank strip is as wide as the frame, columns 23 to 59, and shows that nothing is drawn
    // below the bottom edge.
    EXPECT_TRUE(HasTextAt(s, 23, 15, std::string(37, ' ')));
    EXPECT_EQ(PickRow(s, 1), "  .                  0 12/31/2024  ");
    // The parent directory's date is not set by the test, so the comparison stops after the size,
    // 22 characters in.
    EXPECT_EQ(PickRow(s, 2).substr(0, 22), "  ..                 0");
    EXPECT_EQ(PickRow(s, 3), "  B.ZIP           1234 06/07/1995  ");
    EXPECT_EQ(PickRow(s, 4), "  LOCKED.TXT        10 01/02/2000  ");
    EXPECT_EQ(PickRow(s, 5), "  SUB                0 01/01/1980  ");
    EXPECT_EQ(AttrAt(s, 24, 9), 10);
    for (int row = 2; row <= 5; ++row)
        EXPECT_EQ(AttrAt(s, 24, 8 + row), 7) << row;
    EXPECT_FALSE(s.CursorShown);

    // One Esc leaves the list and the other two leave the screens behind it. This time the program
    // ends by itself, so the swap file must be gone and the data file unchanged.
    ScenarioResult left = RunProgram(board, Offline({KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &areas = OfflineList(left, 1);
    EXPECT_TRUE(IsAreaList(areas)) << ScreenPicture(areas);
    EXPECT_FALSE(board.Exists("newfiler.vxa"));
    EXPECT_EQ(board.ReadBytes(OfflineDataName), RecordBytes(entries));
    EXPECT_EQ(left.ExitCode, 1);
}

// A drive root has no "." or "..", so A, B and C are rows 1 to 3. End and Tab tag C and wrap to
// row 1, Tab tags A and moves to row 2, then End and Tab take C's tag off again.
TEST(OfflineFiles, TabTogglesTheTagAndPastTheLastRowStartsAgainOnRowOne) {
    TestBoard board;
    std::vector<FileRecord> none;
    WriteOfflineArea(board, &none, "D:\\");
    WriteRootFiles(board, {{"A.ZIP", 1}, {"B.ZIP", 2}, {"C.ZIP", 3}});
    for (const char *name : {"DRIVE_D/A.ZIP", "DRIVE_D/B.ZIP", "DRIVE_D/C.ZIP"})
        SetModified(board, name, 2010, 10, 10);
    ScenarioResult r = RunProgram(
        board, Offline({KeyEnd, KeyTab, KeyTab, KeyEnd, KeyTab, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &lastTagged = OfflineList(r, 2);
    EXPECT_EQ(PickRow(lastTagged, 3), "[ C.ZIP              3 10/10/2010 ]");
    // Attribute 7 on row 11, the third pick row, shows that the highlight has left the row just
    // tagged.
    EXPECT_EQ(AttrAt(lastTagged, 24, 11), 7);
    EXPECT_EQ(HighlightedRow(lastTagged, 3), 1);
    const ScreenSnapshot &firstTagged = OfflineList(r, 3);
    EXPECT_EQ(PickRow(firstTagged, 1), "[ A.ZIP              1 10/10/2010 ]");
    EXPECT_EQ(HighlightedRow(firstTagged, 3), 2);
    const ScreenSnapshot &untagged = OfflineList(r, 5);
    EXPECT_EQ(PickRow(untagged, 3), "  C.ZIP              3 10/10/2010  ");
    EXPECT_EQ(PickRow(untagged, 1), "[ A.ZIP              1 10/10/2010 ]");
    EXPECT_EQ(PickRow(untagged, 2), "  B.ZIP              2 10/10/2010  ");
    // Esc adds nothing, tags or not.
    EXPECT_TRUE(IsAreaList(OfflineList(r, 6)));
    // The data file was written with no records, so an empty string means that it still exists and
    // gained nothing.
    EXPECT_EQ(board.ReadBytes(OfflineDataName), "");
    EXPECT_FALSE(board.Exists("newfiler.vxa"));
}

TEST(OfflineFiles, OtherCommandsShowTheListAgainOnTheSameRow) {
    TestBoard board;
    std::vector<FileRecord> none;
    WriteOfflineArea(board, &none, "D:\\");
    WriteRootFiles(board, {{"A.ZIP", 1}, {"B.ZIP", 2}, {"C.ZIP", 3}});
    ScenarioResult r = RunProgram(board, Offline({KeyDown, KeyEnter, KeyDel, "[", ".", "c", KeyTab,
                                                  "c", KeyEsc, KeyEsc, KeyEsc}));
    // Enter, Del, "[" and ".": each a new pick on row 2.
    for (std::size_t k = 1; k <= 5; ++k) {
        // k = 1 is the screen after Down, which sets row 2; k = 2 to 5 follow the four commands,
        // none of which may move the highlight.
        EXPECT_EQ(HighlightedRow(OfflineList(r, k), 3), 2) << k;
        EXPECT_TRUE(HasTextAt(OfflineList(r, k), 33, 7, "Add Offline Files")) << k;
    }
    // Typing finds the row by its first letter; a tagged row starts with "[".
    EXPECT_EQ(HighlightedRow(OfflineList(r, 6), 3), 3);
    EXPECT_EQ(PickRow(OfflineList(r, 7), 3).substr(0, 7), "[ C.ZIP");
    EXPECT_EQ(HighlightedRow(OfflineList(r, 7), 3), 1);
    // The second "c" finds no row, as C.ZIP's now starts with "[", so the highlight stays on row 1
    // where Tab had left it.
    EXPECT_EQ(HighlightedRow(OfflineList(r, 8), 3), 1);
    EXPECT_TRUE(IsAreaList(OfflineList(r, 9)));
    EXPECT_EQ(board.ReadBytes(OfflineDataName), "");
}

// A.ZIP is saved with PgDn, B.ZIP is left with Esc and C.ZIP is saved with Ctrl-Enter. Leaving one
// form drops that file alone: the next tagged file still gets its form.
TEST(OfflineFiles, InsGivesEachTaggedFileAnEntryUnlessItsFormIsLeftWithEsc) {
    TestBoard board;
    std::vector<FileRecord> entries = {PlainEntry("OLD.ZIP", 7, Stamp(1990, 1, 1))};
    WriteOfflineArea(board, &entries);
    board.WriteFile("FILES/OLD.ZIP", 7);
    board.WriteFile("FILES/A.ZIP", 100);
    board.WriteFile("FILES/B.ZIP", 200);
    board.WriteFile("FILES/C.ZIP", 300);
    // Rows: ".", "..", A.ZIP, B.ZIP, C.ZIP.
    ScenarioResult r = RunProgram(
        board, Offline({KeyDown, KeyDown, KeyTab, KeyTab, KeyTab, KeyIns, "First", KeyPgDn, KeyEsc,
                        KeyCtrlEnter, KeyEnter, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &a = FirstScreen(r, EditorShown);
    ASSERT_TRUE(IsEditor(a)) << ScreenPicture(a);
    EXPECT_TRUE(HasTextAt(a, 18, 2, "A.ZIP       "));
    EXPECT_TRUE(HasTextAt(a, 57, 2, " 5/17/2024"));
    EXPECT_TRUE(HasTextAt(a, 68, 2, "23:59:58"));
    EXPECT_TRUE(HasTextAt(a, 57, 3, " 5/17/2024"));
    EXPECT_TRUE(HasTextAt(a, 68, 3, "23:59:58"));
    EXPECT_TRUE(HasTextAt(a, 18, 4, "C:\\FILES\\ "));
    EXPECT_TRUE(HasTextAt(a, 22, 9, "        100"));
    EXPECT_TRUE(HasTextAt(a, 26, 15, "        100"));
    // The cursor starts in the description field at column 15, row 6, so "First" can be typed
    // without moving to it.
    EXPECT_EQ(std::make_pair(a.CursorX, a.CursorY), std::make_pair(15, 6));
    // "First" and PgDn in A.ZIP's form.
    const ScreenSnapshot &b = NextKeyWait(r, a, 6);
    ASSERT_TRUE(IsEditor(b)) << ScreenPicture(b);
    EXPECT_TRUE(HasTextAt(b, 18, 2, "B.ZIP       "));
    // The description typed for A.ZIP must not carry over into the next form.
    EXPECT_TRUE(HasTextAt(b, 15, 6, std::string(44, ' ')));
    EXPECT_TRUE(HasTextAt(b, 68, 2, "00:00:02"));
    // Past midnight by the clock, the entries keep the date read at the start.
    const ScreenSnapshot &c = NextKeyWait(r, b);
    ASSERT_TRUE(IsEditor(c)) << ScreenPicture(c);
    EXPECT_TRUE(HasTextAt(c, 18, 2, "C.ZIP       "));
    EXPECT_TRUE(HasTextAt(c, 57, 2, " 5/17/2024"));
    EXPECT_TRUE(HasTextAt(c, 68, 2, "00:00:06"));
    const ScreenSnapshot &areas = NextKeyWait(r, c);
    EXPECT_TRUE(IsAreaList(areas)) << ScreenPicture(areas);
    EXPECT_FALSE(board.Exists("newfiler.vxa"));

    // Enter on the area list opens the area's files: OLD.ZIP, A.ZIP and C.ZIP make the three
    // counted in the bottom row.
    const ScreenSnapshot &list = NextKeyWait(r, areas);
    ASSERT_TRUE(HasTextAt(list, 1, 25, "Total Files:    3")) << ScreenPicture(list);
    EXPECT_TRUE(HasTextAt(list, 3, 6, "  A.ZIP        05/17/2024 First  "));
    EXPECT_TRUE(HasTextAt(list, 3, 7, "  C.ZIP        05/17/2024       "));

    std::vector<FileRecord> expected = entries;
    expected.push_back(NewEntry("A.ZIP", "C:\\FILES\\", 100, Stamp(2024, 5, 17, 23, 59, 58)));
    expected.back().Description.Assign("First");
    // B.ZIP's form used up the reading 00:00:02 although it was left with Esc, so C.ZIP has
    // 00:00:06. The date is still the 17th, which makes this stamp earlier than A.ZIP's.
    expected.push_back(NewEntry("C.ZIP", "C:\\FILES\\", 300, Stamp(2024, 5, 17, 0, 0, 6)));
    EXPECT_EQ(board.ReadBytes(OfflineDataName), RecordBytes(expected));
    EXPECT_EQ(r.ExitCode, 1);
}

// The board appends while a new entry's form is open, and holds the file
// locked when PgDn comes for the next: each entry goes behind the board's,
// the locked one, its form shown again as it was, on the next PgDn.
TEST(OfflineFiles, EachNewEntryGoesBehindWhatTheBoardAppendedMeanwhile) {
    TestBoard board;
    std::vector<FileRecord> entries = {PlainEntry("OLD.ZIP", 7, Stamp(1990, 1, 1))};
    WriteOfflineArea(board, &entries);
    board.WriteFile("FILES/OLD.ZIP", 7);
    board.WriteFile("FILES/A.ZIP", 100);
    board.WriteFile("FILES/B.ZIP", 200);
    const std::vector<FileRecord> uploads = {PlainEntry("UP1.ZIP"), PlainEntry("UP2.ZIP")};
    const std::string seen = board.Path("seen.dir");
    const char *const dataName = "C:\\DATA\\UTILS.DIR";
    // Rows: ".", "..", A.ZIP, B.ZIP; the form of A.ZIP waits for key 7, that of
    // B.ZIP for 13, the note for 20.
    auto beside = [=](int k) {
        // Keys count from 0: "1", ".", two Downs, two Tabs and Ins are 0 to 6, so key 7 is the
        // first letter of "First". UP1.ZIP is thus in the file before A.ZIP is saved.
        if (k == 7) AppendAsBoard(dataName, uploads[0]);
        if (k == 13) {
            AppendAsBoard(dataName, uploads[1]);
            // Locked only after UP2.ZIP has been appended. The lock lasts over the letters of
            // "Second" (13 to 18) and PgDn (19), which therefore meets a file in use.
            HoldLockAsBoard(dataName);
        }
        // Key 20 is the space that closes the note, so the lock is gone by the time the next PgDn
        // tries again.
        if (k == 20) ReleaseHeldLock(seen);
    };
    ScenarioResult r =
        RunProgram(board,
                   Offline({KeyDown, KeyDown, KeyTab, KeyTab, KeyIns, "First", KeyPgDn, "Second",
                            KeyPgDn, " ", KeyPgDn, KeyEsc, KeyEsc}),
                   beside);
    // "First" and PgDn in A.ZIP's form, "Second" and PgDn in B.ZIP's.
    const ScreenSnapshot &b = NextKeyWait(r, FirstScreen(r, EditorShown), 6);
    EXPECT_TRUE(HasTextAt(b, 18, 2, "B.ZIP       "));
    // Seven key waits: the six letters of "Second" and the PgDn that finds the file locked.
    const ScreenSnapshot &note = NextKeyWait(r, b, 7);
    EXPECT_TRUE(ShowsNote(note, DataFileInUseNote));
    const ScreenSnapshot &again = NextKeyWait(r, note);
    ASSERT_TRUE(IsEditor(again)) << ScreenPicture(again);
    EXPECT_TRUE(HasTextAt(again, 18, 2, "B.ZIP       "));
    EXPECT_TRUE(HasTextAt(again, 15, 6, "Second "));
    // The form keeps its stamp from before the refused save; a new reading of the clock would have
    // given a later one.
    EXPECT_TRUE(HasTextAt(again, 68, 2, "00:00:02"));
    const ScreenSnapshot &areas = NextKeyWait(r, again);
    EXPECT_TRUE(IsAreaList(areas)) << ScreenPicture(areas);

    std::vector<FileRecord> expected = entries;
    expected.push_back(uploads[0]);
    expected.push_back(NewEntry("A.ZIP", "C:\\FILES\\", 100, Stamp(2024, 5, 17, 23, 59, 58)));
    expected.back().Description.Assign("First");
    expected.push_back(uploads[1]);
    // seen.dir shows the data file as it stood when the lock was released: OLD, UP1, A and UP2.
    // B.ZIP is not in it, so the refused save wrote nothing.
    EXPECT_EQ(board.ReadBytes("seen.dir"), RecordBytes(expected));
    expected.push_back(NewEntry("B.ZIP", "C:\\FILES\\", 200, Stamp(2024, 5, 17, 0, 0, 2)));
    expected.back().Description.Assign("Second");
    EXPECT_EQ(board.ReadBytes(OfflineDataName), RecordBytes(expected));
}

// vfedit add at work while the list is shown: A.ZIP and C.ZIP, tagged here,
// are entered by it before Ins (B.ZIP it leaves out, D.ZIP is not tagged).
// Each tagged name is looked up again just before its entry goes in: those
// entered meanwhile are said and not entered twice, B.ZIP is entered.
TEST(OfflineFiles, ANameEnteredMeanwhileIsSaidAndNotEnteredTwice) {
    TestBoard board;
    std::vector<FileRecord> none;
    WriteOfflineArea(board, &none);
    for (const char *name : {"FILES/A.ZIP", "FILES/B.ZIP", "FILES/C.ZIP", "FILES/D.ZIP"})
        board.WriteFile(name, 10);
    // Rows ".", "..", A.ZIP ...: the pick waits for Ins as key 7.
    auto beside = [](int k) {
        if (k != 7) return;
        // The add command runs in a process of its own, as a second program would, while the
        // screen waits for its key.
        const pid_t add = fork();
        if (add == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            // Output of the command goes to /dev/null so that it does not mix with that of the
            // program under test.
            if (quiet < 0 || dup2(quiet, 1) < 0) _exit(120);
            AddOptions options;
            // The files were written moments ago, so no minimum age may be asked of them.
            options.MinAgeSeconds = 0;
            options.Describe = false;
            options.Exclude = {"B.ZIP"};
            // _exit skips the exit handlers and the flushing of buffers that the child copied from
            // its parent at the fork.
            _exit(RunAddCommand(options));
        }
        int status = 0;
        // Any other outcome of the command ends the run at once, as the rest of the test rests on
        // the entries it makes.
        if (add < 0 || waitpid(add, &status, 0) != add || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 1)
            std::abort();
    };
    // After Ins the keys are PgDn for A.ZIP's form and a space for its note, PgDn for B.ZIP, then
    // PgDn and a space for C.ZIP. The form still comes up for a name already entered; the note
    // follows only on saving.
    ScenarioResult r = RunProgram(board,
                                  Offline({KeyDown, KeyDown, KeyTab, KeyTab, KeyTab, KeyIns,
                                           KeyPgDn, " ", KeyPgDn, KeyPgDn, " "}),
                                  beside);
    // Collects the notes in the order shown. A note seen on two screens, or one for B.ZIP or the
    // untagged D.ZIP, would make the list differ.
    std::vector<std::string> said;
    for (const ScreenSnapshot &s : r.Screens)
        for (const char *name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP"}) {
            const std::string note = std::string("Already Entered Meanwhile: ") + name;
            if (ShowsNote(s, {note})) said.push_back(name);
        }
    EXPECT_EQ(said, (std::vector<std::string>{"A.ZIP", "C.ZIP"}));
    EXPECT_TRUE(IsAreaList(r.Last())) << ScreenPicture(r.Last());
    std::vector<std::string> entered;
    for (const FileRecord &entry : board.ReadEntries(OfflineDataName))
        entered.push_back(entry.DosName.Text());
    // The command's three entries come first and B.ZIP last, since it was saved only after the
    // command had ended.
    EXPECT_EQ(entered, (std::vector<std::string>{"A.ZIP", "C.ZIP", "D.ZIP", "B.ZIP"}));
}

// A.ZIP is described by the file_id.diz inside it. B.ZIP is 200 bytes with no such text, so its
// line in FILES.BBS is used, found although the name there is in lower case.
TEST(OfflineFiles, F2DescribesEachNewEntryFromItsFileOrTheList) {
    TestBoard board;
    std::vector<FileRecord> entries = {PlainEntry("OLD.ZIP", 7, Stamp(1990, 1, 1))};
    WriteOfflineArea(board, &entries);
    board.WriteFile("FILES/OLD.ZIP", 7);
    ASSERT_TRUE(WriteArchive(board.Path("FILES/A.ZIP"), ArchiveKind::Zip,
                             {{"A.EXE", "MZ"}, {"file_id.diz", "Ay tool"}}));
    board.WriteFile("FILES/B.ZIP", 200);
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/FILES.BBS"), "b.zip   Bee tool\r\n"));
    // Rows: ".", "..", A.ZIP, B.ZIP, FILES.BBS.
    ScenarioResult r = RunProgram(board, Offline({KeyDown, KeyDown, KeyTab, KeyTab, KeyIns, KeyF2,
                                                  KeyPgDn, KeyF2, KeyPgDn, KeyEsc, KeyEsc}));
    // F2 and PgDn in each form.
    const ScreenSnapshot &a = FirstScreen(r, EditorShown);
    EXPECT_TRUE(HasTextAt(NextKeyWait(r, a), 15, 6, "Ay tool "));
    // Three key waits after A.ZIP's form: its F2, its PgDn and the F2 in B.ZIP's form. The blank
    // at the end of the text shows that nothing follows the description.
    EXPECT_TRUE(HasTextAt(NextKeyWait(r, a, 3), 15, 6, "Bee tool "));
    const ScreenSnapshot &areas = NextKeyWait(r, a, 4);
    EXPECT_TRUE(IsAreaList(areas)) << ScreenPicture(areas);
    EXPECT_EQ(r.Last().Beeps, 0);
    // The archive's size depends on how it was packed, so it is read from the file and not written
    // out here.
    const auto zipSize = static_cast<std::int32_t>(board.ReadBytes("FILES/A.ZIP").size());
    std::vector<FileRecord> expected = entries;
    expected.push_back(NewEntry("A.ZIP", "C:\\FILES\\", zipSize, Stamp(2024, 5, 17, 23, 59, 58)));
    expected.back().Description.Assign("Ay tool");
    expected.push_back(NewEntry("B.ZIP", "C:\\FILES\\", 200, Stamp(2024, 5, 17, 0, 0, 2)));
    expected.back().Description.Assign("Bee tool");
    EXPECT_EQ(board.ReadBytes(OfflineDataName), RecordBytes(expected));
}

TEST(OfflineFiles, InsWithNothingTaggedAddsNothing) {
    TestBoard board;
    std::vector<FileRecord> entries = {PlainEntry("OLD.ZIP")};
    WriteOfflineArea(board, &entries, "D:\\");
    WriteRootFiles(board, {{"A.ZIP", 1}});
    ScenarioResult r = RunProgram(board, Offline({KeyIns, KeyEsc, KeyEsc}));
    // The area list comes one key after the offline list, so Ins opened no form on the way.
    const ScreenSnapshot &areas = OfflineList(r, 1);
    EXPECT_TRUE(IsAreaList(areas)) << ScreenPicture(areas);
    EXPECT_EQ(board.ReadBytes(OfflineDataName), RecordBytes(entries));
    EXPECT_FALSE(board.Exists("newfiler.vxa"));
    EXPECT_EQ(r.ExitCode, 1);
}

// Ten digits and more scaled into the size's seven places keep the date and
// a tagged row's "]" in place; eight digits still push them a place on.
TEST(OfflineFiles, ALargeSizeIsScaledInTheRowAndStoredAsLargeAsTheEntryHolds) {
    TestBoard board;
    std::vector<FileRecord> none;
    WriteOfflineArea(board, &none, "D:\\");
    WriteRootFiles(board, {{"BIG.ISO", 3000000000ULL}, {"MID.ZIP", 12345678}});
    SetModified(board, "DRIVE_D/BIG.ISO", 2001, 2, 3);
    SetModified(board, "DRIVE_D/MID.ZIP", 2002, 3, 4);
    ScenarioResult r =
        RunProgram(board, Offline({KeyTab, KeyTab, KeyIns, KeyPgDn, KeyPgDn, KeyEsc, KeyEsc}));
    const ScreenSnapshot &s = OfflineList(r, 2);
    // 3,000,000,000 bytes are 2.79 GiB, shown as 2.7: the digit is cut off, not rounded up.
    EXPECT_EQ(PickRow(s, 1), "[ BIG.ISO      2.7 GiB 02/03/2001 ]");
    // The eighth digit pushes the "]" out of the 35 columns, so the text ends in the blank before
    // it; the frame at column 59 must still be whole.
    EXPECT_EQ(PickRow(s, 2), "[ MID.ZIP      12345678 03/04/2002 ");
    EXPECT_EQ(s.Cells[8][58].Char, 179);
    EXPECT_EQ(s.Cells[9][58].Char, 179);
    // Two Tabs, Ins and a PgDn for each of the two forms make five keys.
    const ScreenSnapshot &areas = OfflineList(r, 5);
    EXPECT_TRUE(IsAreaList(areas)) << ScreenPicture(areas);
    // The entry's size is a signed 32-bit number, so the 3,000,000,000 bytes of BIG.ISO are stored
    // as its largest value, 2147483647.
    std::vector<FileRecord> expected = {
        NewEntry("BIG.ISO", "D:\\", 2147483647, Stamp(2024, 5, 17, 23, 59, 58)),
        NewEntry("MID.ZIP", "D:\\", 12345678, Stamp(2024, 5, 17, 0, 0, 2)),
    };
    EXPECT_EQ(board.ReadBytes(OfflineDataName), RecordBytes(expected));
}

TEST(OfflineFiles, SizesOfTenAndElevenDigitsLeaveEveryColumnInPlace) {
    TestBoard board;
    std::vector<FileRecord> none;
    WriteOfflineArea(board, &none, "D:\\");
    WriteRootFiles(board, {{"A.ZIP", 1234567},
                           {"B.ISO", 1073741824ULL},
                           {"C.ISO", 9999999999ULL},
                           {"D.ISO", 12345678901ULL}});
    for (const char *name : {"A.ZIP", "B.ISO", "C.ISO", "D.ISO"})
        SetModified(board, std::string("DRIVE_D/") + name, 2003, 4, 5);
    // Down and Tab tag B.ISO on row 2 and move to row 3, Down goes on to row 4 and Tab tags D.ISO.
    // Scaled sizes are so seen both with and without brackets.
    ScenarioResult r =
        RunProgram(board, Offline({KeyDown, KeyTab, KeyDown, KeyTab, KeyEsc, KeyEsc}));
    const ScreenSnapshot &s = OfflineList(r, 4);
    // Seven digits just fill the size's places and stay unscaled. Below, 1073741824 is exactly 1.0
    // GiB, 9999999999 is 9.31 and shows 9.3, and 12345678901 is 11.49 and shows 11 with no
    // decimal.
    EXPECT_EQ(PickRow(s, 1), "  A.ZIP        1234567 04/05/2003  ");
    EXPECT_EQ(PickRow(s, 2), "[ B.ISO        1.0 GiB 04/05/2003 ]");
    EXPECT_EQ(PickRow(s, 3), "  C.ISO        9.3 GiB 04/05/2003  ");
    EXPECT_EQ(PickRow(s, 4), "[ D.ISO         11 GiB 04/05/2003 ]");
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(s.Cells[7 + row][58].Char, 179) << row;
}

TEST(OfflineFiles, NoFilesInAreaWhenNothingIsLeftToOffer) {
    struct Case {
        const char *What;
        std::string FilePath;
    };
    const Case cases[] = {
        {"an empty drive root", "D:\\"},
        {"a missing directory", "C:\\NOWHERE\\"},
        {"every entry entered", "C:\\FILES\\"},
    };
    for (const Case &c : cases) {
        TestBoard board;
        std::vector<FileRecord> entries = {PlainEntry("."), PlainEntry(".."), PlainEntry("a.zip")};
        WriteOfflineArea(board, &entries, c.FilePath);
        board.WriteFile("FILES/A.ZIP", 5);
        // The space answers the message, and the two Escs then leave from the area list.
        ScenarioResult r = RunProgram(board, Offline({" ", KeyEsc, KeyEsc}));
        const ScreenSnapshot &s = AfterPeriod(r);
        EXPECT_TRUE(HasTextAt(s, 25, 8, "No Files in Area")) << c.What;
        EXPECT_EQ(AttrAt(s, 25, 8), 0x1E) << c.What;
        EXPECT_TRUE(HasTextAt(s, 27, 4, "Vantorix v1.40 File Base Editor")) << c.What;
        EXPECT_FALSE(ScreenHas(s, "Searching For:")) << c.What;
        EXPECT_TRUE(IsAreaList(NextKeyWait(r, s))) << c.What;
        EXPECT_FALSE(board.Exists("newfiler.vxa")) << c.What;
        EXPECT_EQ(board.ReadBytes(OfflineDataName), RecordBytes(entries)) << c.What;
        EXPECT_EQ(r.ExitCode, 1) << c.What;
    }
}

// "." components resolve to nothing, so each path names C:\FILES\ itself.
std::string PathOfLength(std::size_t length) {
    // The start is 9 characters long for an odd length and 10 for an even one, and each step adds
    // 2, so the result fits exactly: 9 + 21 * 2 = 51 and 10 + 20 * 2 = 50. Lengths under 9 give
    // the bare start, which is longer than asked.
    std::string path = length % 2 ? "C:\\FILES\\" : "C:\\FILES\\\\";
    while (path.size() < length)
        path += ".\\";
    return path;
}

TEST(OfflineFiles, AnAreaItCannotWorkOnIsSaidAndNothingIsMade) {
    struct Case {
        const char *What;
        std::string FilePath;
        bool DataFile;
        const char *Message;
    };
    const Case cases[] = {
        {"no data file", "C:\\FILES\\", false, "This Area has no Data File Associated with it."},
        {"a FilePath over 50 characters", PathOfLength(51), true,
         "This Area's File Path is over 50 characters."},
    };
    for (const Case &c : cases) {
        TestBoard board;
        std::vector<FileRecord> none;
        // A null pointer leaves the data file out altogether, while the empty vector writes one
        // without records.
        WriteOfflineArea(board, c.DataFile ? &none : nullptr, c.FilePath);
        board.WriteFile("FILES/A.ZIP", 5);
        // The keys run out at the message: a table made by then would be left behind.
        ScenarioResult stopped = RunProgram(board, Offline({}));
        const ScreenSnapshot &s = AfterPeriod(stopped);
        EXPECT_TRUE(HasTextAt(s, 25, 10, c.Message)) << c.What;
        EXPECT_EQ(AttrAt(s, 25, 10), 0x1E) << c.What;
        EXPECT_TRUE(HasTextAt(s, 27, 4, "Vantorix v1.40 File Base Editor")) << c.What;
        EXPECT_FALSE(ScreenHas(s, "Searching For:")) << c.What;
        EXPECT_EQ(stopped.ExitCode, ScriptEndExitCode) << c.What;
        EXPECT_FALSE(board.Exists("newfiler.vxa")) << c.What;

        // The second run answers the message and goes back to the area list, to show that leaving
        // it makes no data file either.
        ScenarioResult r = RunProgram(board, Offline({" ", KeyEsc, KeyEsc}));
        EXPECT_TRUE(IsAreaList(NextKeyWait(r, AfterPeriod(r)))) << c.What;
        EXPECT_EQ(board.Exists(OfflineDataName), c.DataFile) << c.What;
        if (c.DataFile) {
            EXPECT_EQ(board.ReadBytes(OfflineDataName), "") << c.What;
        }
        EXPECT_FALSE(board.Exists("newfiler.vxa")) << c.What;
    }
}

// Fifty characters are the most that are accepted, one fewer than the path refused above. The
// entry must hold the path as the area gives it, "." components included.
TEST(OfflineFiles, AFilePathOfFiftyCharactersGoesIntoTheEntryWhole) {
    TestBoard board;
    const std::string path = PathOfLength(50);
    // With "." and ".." already entered, A.ZIP is row 1 and the first Tab tags it.
    std::vector<FileRecord> entries = {PlainEntry("."), PlainEntry("..")};
    WriteOfflineArea(board, &entries, path);
    board.WriteFile("FILES/A.ZIP", 5);
    ScenarioResult r = RunProgram(board, Offline({KeyTab, KeyIns, KeyPgDn, KeyEsc, KeyEsc}));
    const ScreenSnapshot &form = OfflineList(r, 2);
    EXPECT_TRUE(IsEditor(form)) << ScreenPicture(form);
    std::vector<FileRecord> expected = entries;
    expected.push_back(NewEntry("A.ZIP", path, 5, Stamp(2024, 5, 17, 23, 59, 58)));
    EXPECT_EQ(board.ReadBytes(OfflineDataName), RecordBytes(expected));
}

TEST(OfflineFiles, TheListEndsAtTwoThousandRows) {
    TestBoard board;
    std::vector<FileRecord> none;
    WriteOfflineArea(board, &none, "D:\\");
    // One file more than the list takes. The number is padded to four digits so that the order by
    // name is also the order by number, and the root of D: adds no "." or ".." rows.
    for (int i = 1; i <= 2001; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.ZIP", i);
        board.WriteFile(std::string("DRIVE_D/") + name, 1);
    }
    ScenarioResult r = RunProgram(board, Offline({KeyEnd, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &s = OfflineList(r, 1);
    // Fifteen rows from row 9; the last one shown is row 2000.
    EXPECT_EQ(PickRow(s, 15).substr(0, 11), "  F2000.ZIP");
    // Pick row 15 is screen row 23 and carries the highlight: End went to row 2000, and F2001.ZIP
    // is not in the list.
    EXPECT_EQ(AttrAt(s, 24, 23), 10);
    EXPECT_TRUE(HasTextAt(s, 45, 24, " \x18  for more ")) << ScreenPicture(s);
}

} // namespace
