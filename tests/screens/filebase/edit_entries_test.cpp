// Editing entries from the file list and adding entries by hand from the area
// list, through the whole program on boards written for each case; the data
// file is compared byte for byte afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "board/record_digest.h"
#include "dos/clock.h"
#include "dos/date_time.h"
#include "dos/locks.h"
#include "mkboard/archives.h"
#include "shell/startup.h"
#include "support/running_board.h"
#include "support/scenario.h"
#include "support/screen_finders.h"
#include "support/test_board.h"
#include "tui/keys.h"
#include "tui/screen_helpers.h"

namespace {

const char *const DataName = "DATA/UTILS.dir";

// A full entry of C:\FILES\ uploaded 01/02/1990 03:04:06, described "About "
// and its name, downloaded 8 times.
FileRecord Entry(const std::string &name, std::int32_t size) {
    EntryFields fields = FullFields(name, "C:\\FILES\\", size);
    fields.Description = "About " + name;
    fields.UploadStamp = Stamp(1990, 1, 2, 3, 4, 6);
    fields.Downloads = 8;
    return FullEntry(fields);
}

std::vector<FileRecord> ThreeEntries() {
    return {Entry("A.ZIP", 1000), Entry("B.ZIP", 2000), Entry("C.ZIP", 3000)};
}

void WriteArea(const TestBoard &board, const std::vector<FileRecord> *entries) {
    board.WriteAreas(1, {MakeArea("Utilities", "C:\\FILES\\", "C:\\DATA\\UTILS")});
    if (entries) board.WriteEntries(DataName, *entries);
}

std::string Bytes(const std::vector<FileRecord> &records) {
    return std::string(reinterpret_cast<const char *>(records.data()),
                       records.size() * sizeof(FileRecord));
}

// beside, when given, acts as another program at each key wait (k counted from 0).
ScenarioResult RunProgram(const TestBoard &board, const std::vector<std::uint16_t> &keys,
                          const std::function<void(int k)> &beside = {}) {
    return RunScenario(board.Dir.Path, keys, [beside] {
        SetClockForTests(2024, 5, 17, 10, 20, 30, 4);
        LockWaitMilliseconds = 50;
        if (beside) SetScriptKeyWaitHook(beside);
        StartProgram();
    });
}

const char *const DataDosName = "C:\\DATA\\UTILS.DIR";

// Every note is a message at column 10 of row 10.
bool ShowsAnyNote(const ScenarioResult &r) {
    for (const ScreenSnapshot &s : r.Screens)
        if (TextAt(s, 10, 10, 9) == "Message: ") return true;
    return false;
}

// The screens that show the file list, in order.
std::vector<ScreenSnapshot> ListScreens(const ScenarioResult &r) {
    std::vector<ScreenSnapshot> lists;
    for (const ScreenSnapshot &s : r.Screens)
        if (ScreenHas(s, "Total Files:")) lists.push_back(s);
    return lists;
}

const Shown EditorShown = " DOS File Name:";

bool IsEditor(const ScreenSnapshot &s) {
    return EditorShown.On(s);
}

TEST(EditEntries, PgDnOnTheLastRowWritesAndReturnsToTheList) {
    TestBoard board;
    std::vector<FileRecord> entries = ThreeEntries();
    WriteArea(board, &entries);
    ScenarioResult r = RunProgram(
        board, Keys({"1", KeyEnter, KeyEnd, KeyEnter, "New ", KeyPgDn, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &editor = FirstScreen(r, EditorShown);
    ASSERT_TRUE(IsEditor(editor)) << ScreenPicture(editor);
    EXPECT_TRUE(HasTextAt(editor, 18, 2, "C.ZIP "));
    const ScreenSnapshot &back = NextKeyWait(r, FirstScreen(r, {15, 6, "New About C.ZIP"}));
    ASSERT_TRUE(ScreenHas(back, "Total Files:    3")) << ScreenPicture(back);
    EXPECT_TRUE(HasTextAt(back, 3, 7, "  C.ZIP        01/02/1990 New About C.ZIP  "));
    EXPECT_EQ(AttrAt(back, 3, 7), 10); // still the highlighted row
    EXPECT_TRUE(HasTextAt(back, 3, 6, "  B.ZIP        01/02/1990 About B.ZIP  "));
    FileRecord edited = entries[2];
    edited.Description.Assign("New About C.ZIP");
    std::vector<FileRecord> expected = {entries[0], entries[1], edited};
    EXPECT_EQ(board.ReadBytes(DataName), Bytes(expected));
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(EditEntries, PgDnWalksForwardThroughTheFileWritingEachEntryWhole) {
    TestBoard board;
    std::vector<FileRecord> entries = ThreeEntries();
    WriteArea(board, &entries);
    ScenarioResult r =
        RunProgram(board, Keys({"1", KeyEnter, KeyEnter, KeyPgDn, KeyCtrlEnter, KeyPgDn, KeyEsc}));
    const ScreenSnapshot &first = FirstScreen(r, EditorShown);
    EXPECT_TRUE(HasTextAt(first, 18, 2, "A.ZIP "));
    EXPECT_TRUE(HasTextAt(NextKeyWait(r, first), 18, 2, "B.ZIP "));
    EXPECT_TRUE(HasTextAt(NextKeyWait(r, first, 2), 18, 2, "C.ZIP "));
    const ScreenSnapshot &list = NextKeyWait(r, first, 3);
    EXPECT_TRUE(ScreenHas(list, "Total Files:    3")) << ScreenPicture(list);
    EXPECT_EQ(AttrAt(list, 3, 5), 10);
    EXPECT_EQ(board.ReadBytes(DataName), Bytes(entries));
}

TEST(EditEntries, PgUpOnTheFirstRowWritesAndShowsTheSameEntryAgain) {
    TestBoard board;
    std::vector<FileRecord> entries = ThreeEntries();
    WriteArea(board, &entries);
    ScenarioResult r = RunProgram(
        board, Keys({"1", KeyEnter, KeyEnter, "New ", KeyPgUp, KeyEsc, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &again = NextKeyWait(r, FirstScreen(r, {15, 6, "New About A.ZIP"}));
    ASSERT_TRUE(IsEditor(again)) << ScreenPicture(again);
    EXPECT_TRUE(HasTextAt(again, 18, 2, "A.ZIP "));
    EXPECT_TRUE(HasTextAt(again, 15, 6, "New About A.ZIP "));
    EXPECT_EQ(again.CursorX, 15);
    EXPECT_EQ(again.CursorY, 6);
    EXPECT_TRUE(ScreenHas(NextKeyWait(r, again), "Total Files:    3"));
    FileRecord edited = entries[0];
    edited.Description.Assign("New About A.ZIP");
    std::vector<FileRecord> expected = {edited, entries[1], entries[2]};
    EXPECT_EQ(board.ReadBytes(DataName), Bytes(expected));
}

TEST(EditEntries, PgUpFromALaterEntryGoesBackOneEntry) {
    TestBoard board;
    std::vector<FileRecord> entries = ThreeEntries();
    WriteArea(board, &entries);
    ScenarioResult r = RunProgram(board, Keys({"1", KeyEnter, KeyEnd, KeyEnter, "C ", KeyPgUp, "B ",
                                               KeyPgUp, KeyEsc, KeyEsc, KeyEsc, KeyEsc}));
    // Each form, and the one after the two keys typed into it and PgUp.
    const char *const shown[] = {"C.ZIP ", "B.ZIP ", "A.ZIP "};
    const ScreenSnapshot *s = &FirstScreen(r, EditorShown);
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(IsEditor(*s)) << ScreenPicture(*s);
        EXPECT_TRUE(HasTextAt(*s, 18, 2, shown[k])) << k;
        if (k < 2) s = &NextKeyWait(r, *s, 3);
    }
    std::vector<FileRecord> expected = entries;
    expected[2].Description.Assign("C About C.ZIP");
    expected[1].Description.Assign("B About B.ZIP");
    EXPECT_EQ(board.ReadBytes(DataName), Bytes(expected));
}

TEST(EditEntries, EscInTheFirstFormWritesNothing) {
    TestBoard board;
    std::vector<FileRecord> entries = ThreeEntries();
    WriteArea(board, &entries);
    ScenarioResult r = RunProgram(board, Keys({"1", KeyEnter, KeyDown, KeyEnter, "Changed", KeyTab,
                                               "9", KeyEsc, KeyEsc, KeyEsc, KeyEsc}));
    std::vector<ScreenSnapshot> lists = ListScreens(r);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_TRUE(HasTextAt(lists[2], 3, 6, "  B.ZIP        01/02/1990 About B.ZIP  "));
    EXPECT_EQ(AttrAt(lists[2], 3, 6), 10);
    EXPECT_EQ(board.ReadBytes(DataName), Bytes(entries));
}

TEST(EditEntries, NameAndDescriptionFollowAtOnceSizeAndDateAfterARebuild) {
    TestBoard board;
    std::vector<FileRecord> entries = ThreeEntries();
    WriteArea(board, &entries);
    std::vector<std::uint16_t> keys = Keys({"1", KeyEnter, KeyEnter, KeyCtrlPgUp});
    for (int i = 0; i < 5; ++i)
        keys.push_back(KeyDel);
    std::vector<std::uint16_t> rest =
        Keys({"Z.ZIP", KeyTab, "07041996", KeyTab, KeyTab, KeyTab, KeyTab, KeyTab, KeyTab, "New ",
              KeyTab, KeyTab, KeyTab, KeyEnd, "0", KeyPgDn, KeyEsc, // the second form:
                                                                    // not written
              "[", "[", KeyEsc, KeyEnter, "[", KeyEsc, KeyEsc, KeyEsc});
    keys.insert(keys.end(), rest.begin(), rest.end());
    ScenarioResult r = RunProgram(board, keys);
    std::vector<ScreenSnapshot> lists = ListScreens(r);
    ASSERT_EQ(lists.size(), 6u);
    EXPECT_TRUE(HasTextAt(lists[1], 3, 5, "  Z.ZIP        01/02/1990 New About A.ZIP  "));
    EXPECT_TRUE(HasTextAt(lists[3], 3, 5, "  Z.ZIP           1000 New About A.ZIP  "));
    EXPECT_TRUE(HasTextAt(lists[4], 3, 5, "  Z.ZIP          10000 New About A.ZIP  "));
    EXPECT_TRUE(HasTextAt(lists[5], 3, 5, "  Z.ZIP        07/04/1996 New About A.ZIP  "));
    FileRecord edited = entries[0];
    edited.DosName.Assign("Z.ZIP");
    edited.Description.Assign("New About A.ZIP");
    edited.ByteSize.Set(10000);
    edited.UploadStamp.Set(Stamp(1996, 7, 4, 3, 4, 6));
    std::vector<FileRecord> expected = {edited, entries[1], entries[2]};
    EXPECT_EQ(board.ReadBytes(DataName), Bytes(expected));
}

TEST(AddEntriesByHand, PgDnPgDnEscAppendsTwoEntriesTheSecondFromTheFirst) {
    TestBoard board;
    std::vector<FileRecord> entries = {Entry("A.ZIP", 1000)};
    WriteArea(board, &entries);
    ScenarioResult r = RunProgram(board, Keys({"1", "[", "First", KeyPgDn, KeyPgDn, KeyEsc,
                                               KeyEnter, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &first = FirstScreen(r, EditorShown);
    ASSERT_TRUE(IsEditor(first)) << ScreenPicture(first);
    EXPECT_TRUE(HasTextAt(first, 57, 2, " 5/17/2024"));
    EXPECT_TRUE(HasTextAt(first, 68, 2, "10:20:30"));
    EXPECT_TRUE(HasTextAt(first, 57, 3, " 5/17/2024"));
    EXPECT_TRUE(HasTextAt(first, 68, 3, "10:20:30"));
    EXPECT_TRUE(HasTextAt(first, 26, 15, "[ OFFLINE ]"));
    EXPECT_TRUE(HasTextAt(first, 22, 9, "          0"));
    // The forms after PgDn, PgDn.
    const ScreenSnapshot &second = NextKeyWait(r, FirstScreen(r, {15, 6, "First "}));
    EXPECT_TRUE(HasTextAt(second, 15, 6, "First "));
    EXPECT_TRUE(HasTextAt(second, 68, 2, "10:20:34"));
    const ScreenSnapshot &third = NextKeyWait(r, second);
    EXPECT_TRUE(HasTextAt(third, 68, 2, "10:20:38"));
    // Back in the area list, then the file list shows the new entries.
    const ScreenSnapshot &areas = NextKeyWait(r, third);
    EXPECT_TRUE(ScreenHas(areas, "Area Description"));
    const ScreenSnapshot &list = NextKeyWait(r, areas);
    EXPECT_TRUE(ScreenHas(list, "Total Files:    3")) << ScreenPicture(list);
    EXPECT_TRUE(HasTextAt(list, 3, 7, "               05/17/2024 First  "));

    std::vector<FileRecord> expected = entries;
    for (int seconds : {30, 34}) {
        FileRecord added;
        std::memset(&added, 0, sizeof added);
        added.Description.Assign("First");
        added.UploadStamp.Set(Stamp(2024, 5, 17, 10, 20, seconds));
        added.ValidationStamp.Set(Stamp(2024, 5, 17, 10, 20, seconds));
        expected.push_back(added);
    }
    EXPECT_EQ(board.ReadBytes(DataName), Bytes(expected));
}

TEST(AddEntriesByHand, PgUpWritesTheEntryAndGoesOnToTheNext) {
    TestBoard board;
    std::vector<FileRecord> entries = {Entry("A.ZIP", 1000)};
    WriteArea(board, &entries);
    ScenarioResult r = RunProgram(board, Keys({"1", "[", "Up", KeyPgUp, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &next = NextKeyWait(r, FirstScreen(r, {15, 6, "Up "}));
    ASSERT_TRUE(IsEditor(next)) << ScreenPicture(next);
    EXPECT_TRUE(HasTextAt(next, 15, 6, "Up "));
    EXPECT_TRUE(HasTextAt(next, 68, 2, "10:20:34"));
    std::vector<FileRecord> written = board.ReadEntries(DataName);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(Bytes({written[0]}), Bytes(entries));
    EXPECT_EQ(written[1].Description.Text(), "Up");
    EXPECT_EQ(written[1].UploadStamp.Get(), Stamp(2024, 5, 17, 10, 20, 30));
}

TEST(AddEntriesByHand, AnEmptyDataFileGetsItsFirstEntry) {
    TestBoard board;
    std::vector<FileRecord> none;
    WriteArea(board, &none);
    ScenarioResult r = RunProgram(
        board, Keys({"1", "[", KeyCtrlPgUp, "NEW.ZIP", KeyCtrlEnter, KeyEsc, KeyEsc, KeyEsc}));
    std::vector<FileRecord> written = board.ReadEntries(DataName);
    ASSERT_EQ(board.ReadBytes(DataName).size(), sizeof(FileRecord));
    EXPECT_EQ(written[0].DosName.Text(), "NEW.ZIP");
    EXPECT_EQ(written[0].UploadStamp.Get(), Stamp(2024, 5, 17, 10, 20, 30));
    EXPECT_EQ(r.ExitCode, 1);
}

TEST(AddEntriesByHand, AMissingDataFileIsSaidAndNothingIsMade) {
    TestBoard board;
    WriteArea(board, nullptr);
    ScenarioResult r = RunProgram(board, Keys({"1", "[", " ", KeyEsc, KeyEsc}));
    // The area list's "[" says so; its key goes back.
    const ScreenSnapshot &s = NextKeyWait(r, FirstScreen(r, "Area Description"));
    EXPECT_TRUE(HasTextAt(s, 12, 10, "This Area has no Data File Associated with it."));
    EXPECT_EQ(AttrAt(s, 12, 10), 0x1E);
    EXPECT_TRUE(HasTextAt(s, 27, 4, "Vantorix v1.40 File Base Editor"));
    EXPECT_TRUE(ScreenHas(NextKeyWait(r, s), "Area Description"));
    EXPECT_FALSE(board.Exists(DataName));
    EXPECT_FALSE(board.Exists("DATA"));
}

// The board raises Downloads of the entry on screen while its form waits (for
// key 4). The operator's edit goes back onto the record as it is then: a field
// only the board changed keeps the board's value; one both changed takes the
// operator's, and a note says so.
TEST(EditEntries, AnEditKeepsWhatTheBoardWroteMeanwhileAndWinsWhereBothChangedSayingSo) {
    struct Case {
        const char *Name;
        std::vector<std::uint16_t> Keys; // from the form of C.ZIP on, PgDn the ninth key
        bool Noted;
        std::function<void(FileRecord &)> Expected;
    } cases[] = {
        {"description", Keys({"New ", KeyPgDn, KeyEsc, KeyEsc, KeyEsc}), false,
         [](FileRecord &e) {
             e.Description.Assign("New About C.ZIP");
             e.Downloads.Set(500);
         }},
        {"downloads too", Keys({KeyTab, KeyTab, KeyEnd, "0", KeyPgDn, " ", KeyEsc, KeyEsc, KeyEsc}),
         true, [](FileRecord &e) { e.Downloads.Set(80); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        std::vector<FileRecord> entries = ThreeEntries();
        WriteArea(board, &entries);
        std::vector<std::uint16_t> keys = Keys({"1", KeyEnter, KeyEnd, KeyEnter});
        keys.insert(keys.end(), c.Keys.begin(), c.Keys.end());
        ScenarioResult r = RunProgram(board, keys, [](int k) {
            if (k == 4) RewriteAsBoard(DataDosName, 2, [](FileRecord &e) { e.Downloads.Set(500); });
        });
        const ScreenSnapshot &editor = FirstScreen(r, EditorShown);
        ASSERT_TRUE(IsEditor(editor)) << ScreenPicture(editor);
        EXPECT_TRUE(HasTextAt(editor, 63, 8, "   8"));
        // The form's fifth key is PgDn.
        const ScreenSnapshot &afterPgDn = NextKeyWait(r, editor, 5);
        if (c.Noted)
            EXPECT_TRUE(ShowsNote(afterPgDn, ChangedFieldNote));
        else
            EXPECT_FALSE(ShowsAnyNote(r));
        const ScreenSnapshot &list = c.Noted ? NextKeyWait(r, afterPgDn) : afterPgDn;
        ASSERT_TRUE(ScreenHas(list, "Total Files:    3")) << ScreenPicture(list);
        FileRecord expected = entries[2];
        c.Expected(expected);
        EXPECT_TRUE(
            HasTextAt(list, 3, 7, "  C.ZIP        01/02/1990 " + expected.Description.Text()));
        EXPECT_EQ(board.ReadBytes(DataName), Bytes({entries[0], entries[1], expected}));
    }
}

// Another program changes more of the entry on screen than a board's
// counters while its form waits: its description or its uploader. The
// record holds another entry now: the edit is not written over it, the note
// says the file changed, and the list is read again.
TEST(EditEntries, AnEditIsNotWrittenOverARecordChangedBeyondItsCounters) {
    const struct {
        const char *Name;
        void (*Change)(FileRecord &);
    } cases[] = {
        {"its description", [](FileRecord &e) { e.Description.Assign("Changed Elsewhere"); }},
        {"its uploader", [](FileRecord &e) { e.Uploader.Assign("Bob"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        const std::vector<FileRecord> entries = ThreeEntries();
        WriteArea(board, &entries);
        const auto change = c.Change;
        ScenarioResult r = RunProgram(
            board, Keys({"1", KeyEnter, KeyEnd, KeyEnter, "New ", KeyPgDn, " ", KeyEsc, KeyEsc}),
            [change](int k) {
                if (k == 4) RewriteAsBoard(DataDosName, 2, change);
            });
        // "New " typed into the form, then PgDn and the note's key.
        const ScreenSnapshot &typed = NextKeyWait(r, FirstScreen(r, EditorShown), 4);
        ASSERT_TRUE(IsEditor(typed)) << ScreenPicture(typed);
        EXPECT_TRUE(HasTextAt(typed, 15, 6, "New About C.ZIP "));
        EXPECT_TRUE(ShowsNote(NextKeyWait(r, typed), DataFileChangedNote));
        FileRecord changed = entries[2];
        c.Change(changed);
        const ScreenSnapshot &list = NextKeyWait(r, typed, 2);
        ASSERT_TRUE(ScreenHas(list, "Total Files:    3")) << ScreenPicture(list);
        EXPECT_TRUE(
            HasTextAt(list, 3, 7, "  C.ZIP        01/02/1990 " + changed.Description.Text() + " "));
        EXPECT_EQ(board.ReadBytes(DataName), Bytes({entries[0], entries[1], changed}));
    }
}

// Another editor deletes a row while the form waits: the entry now stands a
// place higher, and is written there; or it is gone. Either way the note says
// the file changed and the list is read again.
TEST(EditEntries, AnEntryMovedMeanwhileIsWrittenWhereItStandsAndOneGoneIsNot) {
    struct Case {
        const char *Name;
        KeyItem ToRow;
        std::int64_t Deleted;
        const char *Rows[2];
        bool Written; // B.ZIP, edited, where it stands now
    } cases[] = {
        {"a row above deleted",
         KeyDown,
         0,
         {"  B.ZIP        01/02/1990 New About B.ZIP  ", "  C.ZIP  "},
         true},
        {"the row itself deleted",
         KeyEnd,
         2,
         {"  A.ZIP  ", "  B.ZIP        01/02/1990 About B.ZIP  "},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        std::vector<FileRecord> entries = ThreeEntries();
        WriteArea(board, &entries);
        const std::int64_t deleted = c.Deleted;
        ScenarioResult r = RunProgram(
            board, Keys({"1", KeyEnter, c.ToRow, KeyEnter, "New ", KeyPgDn, " ", KeyEsc, KeyEsc}),
            [deleted](int k) {
                if (k == 4) RemoveAsOtherEditor(DataDosName, deleted);
            });
        // "New " typed into the form, then PgDn and the note's key.
        const ScreenSnapshot &typed = NextKeyWait(r, FirstScreen(r, EditorShown), 4);
        ASSERT_TRUE(IsEditor(typed)) << ScreenPicture(typed);
        EXPECT_TRUE(ShowsNote(NextKeyWait(r, typed), DataFileChangedNote));
        const ScreenSnapshot &list = NextKeyWait(r, typed, 2);
        ASSERT_TRUE(ScreenHas(list, "Total Files:    2")) << ScreenPicture(list);
        EXPECT_TRUE(HasTextAt(list, 3, 5, c.Rows[0]));
        EXPECT_TRUE(HasTextAt(list, 3, 6, c.Rows[1]));
        std::vector<FileRecord> left = entries;
        left.erase(left.begin() + deleted);
        if (c.Written) left[0].Description.Assign("New About B.ZIP");
        EXPECT_EQ(board.ReadBytes(DataName), Bytes(left));
    }
}

// The board counts a download of the record: its Downloads become 500.
void DownloadAsBoard(std::int64_t record) {
    RewriteAsBoard(DataDosName, record, [](FileRecord &e) { e.Downloads.Set(500); });
}

FileRecord Downloaded(FileRecord entry) {
    entry.Downloads.Set(500);
    return entry;
}

// act, as another program, at key wait k.
std::function<void(int)> AtKeyWait(int k, const std::function<void()> &act) {
    return [k, act](int wait) {
        if (wait == k) act();
    };
}

// Entries alike: equal but for their Downloads, told apart only by those and
// their places (a board where an upload was entered three times). The form is
// open on the second of three, behind another entry, while another program
// changes the file.
FileRecord Alike(int copy) {
    FileRecord e = Entry("X.ZIP", 1000);
    e.Description.Assign("Copy");
    e.Downloads.Set(static_cast<std::int16_t>(copy));
    return e;
}

std::vector<FileRecord> OtherAndThreeAlike() {
    return {Entry("O.ZIP", 500), Alike(1), Alike(2), Alike(3)};
}

// Keys: the second alike entry's form (row 3), "New " typed, then PgDn at
// key wait 9; the other program acts once the form is open (wait 5).
std::vector<std::uint16_t> EditSecondAlike(std::initializer_list<KeyItem> after) {
    std::vector<std::uint16_t> keys =
        Keys({"1", KeyEnter, KeyDown, KeyDown, KeyEnter, "New ", KeyPgDn});
    std::vector<std::uint16_t> rest = Keys(after);
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}

// The edit lands on the record of the entry edited, wherever a removal moved
// it, and on no record alike it: those stay byte for byte as they were.
TEST(EditEntries, AnEditOfOneOfEntriesAlikeLandsOnItsOwnRecord) {
    const std::vector<FileRecord> entries = OtherAndThreeAlike();
    const struct {
        const char *Name;
        std::function<void()> Act;
        std::vector<FileRecord> Now; // the data file afterwards, but for the edit
        std::size_t Edited;          // where the edited entry stands in it
        bool Noted;                  // the file changed: the note, the list read again
    } cases[] = {
        {"nothing changed", [] {}, entries, 2, false},
        {"the other entry above deleted",
         [] { RemoveAsOtherEditor(DataDosName, 0); },
         {entries[1], entries[2], entries[3]},
         1,
         true},
        {"the alike entry above deleted",
         [] { RemoveAsOtherEditor(DataDosName, 1); },
         {entries[0], entries[2], entries[3]},
         1,
         true},
        {"the alike entry below deleted",
         [] { RemoveAsOtherEditor(DataDosName, 3); },
         {entries[0], entries[1], entries[2]},
         2,
         true},
        {"the edited entry downloaded",
         [] { DownloadAsBoard(2); },
         {entries[0], entries[1], Downloaded(entries[2]), entries[3]},
         2,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        WriteArea(board, &entries);
        // Moved, or the next row gone: the list is read again. Else PgDn
        // opens the next row's form.
        ScenarioResult r =
            RunProgram(board, EditSecondAlike({" ", KeyEsc, KeyEsc, KeyEsc}), AtKeyWait(5, c.Act));
        // "New " typed into the form, then PgDn.
        const ScreenSnapshot &typed = NextKeyWait(r, FirstScreen(r, EditorShown), 4);
        ASSERT_TRUE(IsEditor(typed)) << ScreenPicture(typed);
        EXPECT_TRUE(HasTextAt(typed, 15, 6, "New Copy "));
        EXPECT_TRUE(HasTextAt(typed, 63, 8, "   2"));
        const ScreenSnapshot &afterPgDn = NextKeyWait(r, typed);
        if (c.Noted) {
            EXPECT_TRUE(ShowsNote(afterPgDn, DataFileChangedNote)) << ScreenPicture(afterPgDn);
            const ScreenSnapshot &list = NextKeyWait(r, afterPgDn);
            ASSERT_TRUE(ScreenHas(list, "Total Files:    " + std::to_string(c.Now.size())))
                << ScreenPicture(list);
            EXPECT_TRUE(HasTextAt(list, 3, static_cast<int>(5 + c.Edited),
                                  "  X.ZIP        01/02/1990 New Copy  "));
        } else {
            EXPECT_FALSE(ShowsAnyNote(r));
            EXPECT_TRUE(HasTextAt(afterPgDn, 63, 8, "   3"));
        }
        std::vector<FileRecord> expected = c.Now;
        expected[c.Edited].Description.Assign("New Copy");
        EXPECT_EQ(board.ReadBytes(DataName), Bytes(expected));
    }
}

// Where records alike the edited entry moved or changed so that none holds
// its bytes as the form opened and more than one could be it, nothing is
// written: the note says so, the form comes back as the operator left it,
// and Esc reads the list again.
TEST(EditEntries, AnEditAmongEntriesAlikeThatCannotBeToldWritesNothingAndKeepsTheForm) {
    const std::vector<FileRecord> entries = OtherAndThreeAlike();
    // The third alike entry byte for byte the second's.
    const std::vector<FileRecord> twins = {entries[0], entries[1], entries[2], entries[2]};
    const struct {
        const char *Name;
        std::vector<FileRecord> Board;
        std::function<void()> Act;
        std::vector<FileRecord> Now;
    } cases[] = {
        {"the edited entry deleted",
         entries,
         [] { RemoveAsOtherEditor(DataDosName, 2); },
         {entries[0], entries[1], entries[3]}},
        {"a row above deleted and the edited entry downloaded",
         entries,
         [] {
             RemoveAsOtherEditor(DataDosName, 0);
             DownloadAsBoard(1);
         },
         {entries[1], Downloaded(entries[2]), entries[3]}},
        {"a row above deleted, a twin behind the edited entry",
         twins,
         [] { RemoveAsOtherEditor(DataDosName, 0); },
         {twins[1], twins[2], twins[3]}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        WriteArea(board, &c.Board);
        ScenarioResult r =
            RunProgram(board, EditSecondAlike({" ", KeyPgDn, " ", KeyEsc, KeyEsc, KeyEsc}),
                       AtKeyWait(5, c.Act));
        // "New " typed into the form, then PgDn, the note's key, PgDn, the note's key, Esc.
        const ScreenSnapshot &typed = NextKeyWait(r, FirstScreen(r, EditorShown), 4);
        const ScreenSnapshot &note = NextKeyWait(r, typed);
        EXPECT_TRUE(ShowsNote(note, EntriesAlikeNote)) << ScreenPicture(note);
        const ScreenSnapshot &again = NextKeyWait(r, note);
        ASSERT_TRUE(IsEditor(again)) << ScreenPicture(again);
        EXPECT_TRUE(SameScreen(again, typed));
        EXPECT_EQ(std::make_pair(again.CursorX, again.CursorY), std::make_pair(19, 6));
        // Asked again, the same answer.
        EXPECT_TRUE(ShowsNote(NextKeyWait(r, again), EntriesAlikeNote));
        ASSERT_TRUE(IsEditor(NextKeyWait(r, again, 2)));
        const ScreenSnapshot &list = NextKeyWait(r, again, 3);
        ASSERT_TRUE(ScreenHas(list, "Total Files:    3")) << ScreenPicture(list);
        EXPECT_EQ(board.ReadBytes(DataName), Bytes(c.Now));
    }
}

// Another program changes the data file while the list waits for Enter: the
// row chosen has another entry in its place, lies behind the file's end, or
// holds the board's rewrite of its record (a download). No form opens on it:
// the note says why, the list is read again, and the editor writes nothing.
TEST(EditEntries, AFormOpensOnlyOnTheRecordItsRowWasLoadedFrom) {
    const std::vector<FileRecord> entries = ThreeEntries();
    const struct {
        const char *Name;
        KeyItem ToRow; // from row 1, two keys
        std::function<void()> Act;
        std::vector<FileRecord> Now;
    } cases[] = {
        {"row 1 deleted, Enter on row 2",
         KeyDown,
         [] { RemoveAsOtherEditor(DataDosName, 0); },
         {entries[1], entries[2]}},
        {"row 1 deleted, Enter on row 3",
         KeyEnd,
         [] { RemoveAsOtherEditor(DataDosName, 0); },
         {entries[1], entries[2]}},
        {"row 3 downloaded, Enter on row 3",
         KeyEnd,
         [] { DownloadAsBoard(2); },
         {entries[0], entries[1], Downloaded(entries[2])}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        WriteArea(board, &entries);
        ScenarioResult r = RunProgram(
            board, Keys({"1", KeyEnter, KeyHome, c.ToRow, KeyEnter, " ", KeyEsc, KeyEsc, KeyEsc}),
            AtKeyWait(4, c.Act));
        // Home, the row's key and Enter in the list.
        const ScreenSnapshot &note = NextKeyWait(r, FirstScreen(r, "Total Files:"), 3);
        EXPECT_TRUE(ShowsNote(note, DataFileChangedNote)) << ScreenPicture(note);
        for (const ScreenSnapshot &s : r.Screens)
            EXPECT_FALSE(IsEditor(s)) << ScreenPicture(s);
        const ScreenSnapshot &list = NextKeyWait(r, note);
        ASSERT_TRUE(ScreenHas(list, "Total Files:    " + std::to_string(c.Now.size())))
            << ScreenPicture(list);
        for (std::size_t row = 0; row < c.Now.size(); ++row)
            EXPECT_TRUE(HasTextAt(list, 3, static_cast<int>(5 + row),
                                  "  " + c.Now[row].DosName.Text() + "        01/02/1990 About "))
                << "row " << row + 1;
        EXPECT_EQ(board.ReadBytes(DataName), Bytes(c.Now));
    }
}

// PgDn (or PgUp) from an entry onto a row whose record another program
// changed while the form waited: the entry on screen is written, the note
// says why the next form does not open, and the list is read again; the
// changed record keeps the other program's bytes.
TEST(EditEntries, PgDnOntoARowChangedMeanwhileWritesTheEntryAndOpensNoForm) {
    const std::vector<FileRecord> entries = ThreeEntries();
    const struct {
        const char *Name;
        KeyItem ToRow; // the row edited, from row 1
        KeyItem Next;  // the key that ends its form
        std::function<void()> Act;
        std::size_t Edited;          // the record written
        std::vector<FileRecord> Now; // the data file afterwards, but for the edit
    } cases[] = {
        {"row 2 downloaded, PgDn from row 1",
         KeyHome,
         KeyPgDn,
         [] { DownloadAsBoard(1); },
         0,
         {entries[0], Downloaded(entries[1]), entries[2]}},
        {"row 2 deleted, PgDn from row 1",
         KeyHome,
         KeyPgDn,
         [] { RemoveAsOtherEditor(DataDosName, 1); },
         0,
         {entries[0], entries[2]}},
        {"row 2 downloaded, PgUp from row 3",
         KeyEnd,
         KeyPgUp,
         [] { DownloadAsBoard(1); },
         2,
         {entries[0], Downloaded(entries[1]), entries[2]}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        WriteArea(board, &entries);
        ScenarioResult r = RunProgram(
            board, Keys({"1", KeyEnter, c.ToRow, KeyEnter, "New ", c.Next, " ", KeyEsc, KeyEsc}),
            AtKeyWait(4, c.Act));
        const std::string name = entries[c.Edited].DosName.Text();
        // "New " typed into the form, then the key that ends it and the note's key.
        const ScreenSnapshot &typed = NextKeyWait(r, FirstScreen(r, EditorShown), 4);
        ASSERT_TRUE(IsEditor(typed)) << ScreenPicture(typed);
        EXPECT_TRUE(HasTextAt(typed, 18, 2, name + " "));
        const ScreenSnapshot &note = NextKeyWait(r, typed);
        EXPECT_TRUE(ShowsNote(note, DataFileChangedNote)) << ScreenPicture(note);
        const ScreenSnapshot &list = NextKeyWait(r, note);
        ASSERT_TRUE(ScreenHas(list, "Total Files:    " + std::to_string(c.Now.size())))
            << ScreenPicture(list);
        std::vector<FileRecord> expected = c.Now;
        for (FileRecord &e : expected)
            if (IsSameEntry(e, entries[c.Edited])) e.Description.Assign("New About " + name);
        EXPECT_EQ(board.ReadBytes(DataName), Bytes(expected));
    }
}

// Records behind the list's rows are no row's: PgDn from the last row opens
// the entry the board appended meanwhile, as the file holds it, and writes it.
TEST(EditEntries, PgDnPastTheLastRowOpensAnEntryAppendedMeanwhile) {
    TestBoard board;
    const std::vector<FileRecord> entries = ThreeEntries();
    WriteArea(board, &entries);
    const FileRecord upload = Entry("UP.ZIP", 4000);
    ScenarioResult r = RunProgram(
        board,
        Keys({"1", KeyEnter, KeyEnd, KeyEnter, KeyPgDn, "New ", KeyPgDn, KeyEsc, KeyEsc, KeyEsc}),
        AtKeyWait(4, [upload] { AppendAsBoard(DataDosName, upload); }));
    EXPECT_FALSE(ShowsAnyNote(r));
    // PgDn in the last row's form, then "New " and PgDn.
    const ScreenSnapshot &appended = NextKeyWait(r, FirstScreen(r, EditorShown));
    ASSERT_TRUE(IsEditor(appended)) << ScreenPicture(appended);
    EXPECT_TRUE(HasTextAt(appended, 18, 2, "UP.ZIP "));
    const ScreenSnapshot &list = NextKeyWait(r, appended, 5);
    ASSERT_TRUE(ScreenHas(list, "Total Files:    3")) << ScreenPicture(list);
    FileRecord edited = upload;
    edited.Description.Assign("New About UP.ZIP");
    EXPECT_EQ(board.ReadBytes(DataName), Bytes({entries[0], entries[1], entries[2], edited}));
}

// Another program holds a lock over the data file when PgDn comes: the note,
// nothing written, the form again as the operator left it, cell for cell, the
// cursor behind the typing; once the lock is gone, PgDn writes the entry.
TEST(EditEntries, ALockedDataFileIsSaidAndTheFormKeptForAnotherTry) {
    TestBoard board;
    std::vector<FileRecord> entries = ThreeEntries();
    WriteArea(board, &entries);
    const std::string seen = board.Path("seen.dir");
    ScenarioResult r = RunProgram(
        board,
        Keys({"1", KeyEnter, KeyEnter, "New ", KeyPgDn, " ", KeyPgDn, KeyEsc, KeyEsc, KeyEsc}),
        [seen](int k) {
            if (k == 3) HoldLockAsBoard(DataDosName);
            if (k == 8) ReleaseHeldLock(seen);
        });
    // "New " typed into the form, then PgDn, the note's key, PgDn and Esc.
    const ScreenSnapshot &typed = NextKeyWait(r, FirstScreen(r, EditorShown), 4);
    EXPECT_TRUE(ShowsNote(NextKeyWait(r, typed), DataFileInUseNote));
    const ScreenSnapshot &again = NextKeyWait(r, typed, 2);
    ASSERT_TRUE(IsEditor(again)) << ScreenPicture(again);
    EXPECT_TRUE(HasTextAt(again, 18, 2, "A.ZIP "));
    EXPECT_TRUE(HasTextAt(again, 15, 6, "New About A.ZIP "));
    EXPECT_EQ(std::make_pair(again.CursorX, again.CursorY), std::make_pair(19, 6));
    EXPECT_TRUE(SameScreen(again, typed));
    EXPECT_TRUE(HasTextAt(NextKeyWait(r, again), 18, 2, "B.ZIP "));
    const ScreenSnapshot &list = NextKeyWait(r, again, 2);
    ASSERT_TRUE(ScreenHas(list, "Total Files:    3")) << ScreenPicture(list);
    EXPECT_TRUE(HasTextAt(list, 3, 5, "  A.ZIP        01/02/1990 New About A.ZIP  "));
    EXPECT_EQ(board.ReadBytes("seen.dir"), Bytes(entries));
    std::vector<FileRecord> expected = entries;
    expected[0].Description.Assign("New About A.ZIP");
    EXPECT_EQ(board.ReadBytes(DataName), Bytes(expected));
}

// The board appends while the form is open, and once holds the file locked
// when PgDn comes: each entry goes behind the board's, none over them, and
// the locked one, its form shown again as it was, on the next PgDn.
TEST(AddEntriesByHand, EachEntryGoesBehindWhatTheBoardAppendedMeanwhile) {
    TestBoard board;
    std::vector<FileRecord> entries = {Entry("A.ZIP", 1000)};
    WriteArea(board, &entries);
    const std::vector<FileRecord> uploads = {PlainEntry("UP1.ZIP"), PlainEntry("UP2.ZIP"),
                                             PlainEntry("UP3.ZIP")};
    const std::string seen = board.Path("seen.dir");
    ScenarioResult r = RunProgram(
        board, Keys({"1", "[", "First", KeyPgDn, KeyPgDn, " ", KeyPgDn, KeyEsc, KeyEsc, KeyEsc}),
        [uploads, seen](int k) {
            if (k == 2) {
                AppendAsBoard(DataDosName, uploads[0]);
                AppendAsBoard(DataDosName, uploads[1]);
            }
            if (k == 8) {
                AppendAsBoard(DataDosName, uploads[2]);
                HoldLockAsBoard(DataDosName);
            }
            if (k == 9) ReleaseHeldLock(seen);
        });
    // "First" typed into the first form, PgDn; PgDn in the second, the note's
    // key, and PgDn again.
    const ScreenSnapshot &second = NextKeyWait(r, FirstScreen(r, EditorShown), 6);
    EXPECT_TRUE(ShowsNote(NextKeyWait(r, second), DataFileInUseNote));
    const ScreenSnapshot &again = NextKeyWait(r, second, 2);
    ASSERT_TRUE(IsEditor(again)) << ScreenPicture(again);
    EXPECT_TRUE(HasTextAt(again, 15, 6, "First "));
    EXPECT_TRUE(SameScreen(again, second));
    EXPECT_TRUE(HasTextAt(again, 68, 2, "10:20:34"));
    EXPECT_TRUE(HasTextAt(NextKeyWait(r, again), 68, 2, "10:20:38"));

    auto added = [](int seconds) {
        FileRecord e;
        std::memset(&e, 0, sizeof e);
        e.Description.Assign("First");
        e.UploadStamp.Set(Stamp(2024, 5, 17, 10, 20, seconds));
        e.ValidationStamp.Set(Stamp(2024, 5, 17, 10, 20, seconds));
        return e;
    };
    std::vector<FileRecord> expected = {entries[0], uploads[0], uploads[1], added(30), uploads[2]};
    EXPECT_EQ(board.ReadBytes("seen.dir"), Bytes(expected));
    expected.push_back(added(34));
    EXPECT_EQ(board.ReadBytes(DataName), Bytes(expected));
}

// F2 in the record editor, from the file list and in an entry added by hand:
// B.ZIP carries its FILE_ID.DIZ.
void WriteDescribedB(const TestBoard &board) {
    ASSERT_TRUE(WriteArchive(board.Path("FILES/B.ZIP"), ArchiveKind::Zip,
                             {{"B.EXE", "MZ"}, {"FILE_ID.DIZ", "Bee archive,\r\n  version 2"}}));
}

TEST(EditEntries, F2FillsTheDescriptionFromTheEntrysFile) {
    TestBoard board;
    std::vector<FileRecord> entries = ThreeEntries();
    WriteArea(board, &entries);
    WriteDescribedB(board);
    ScenarioResult r = RunProgram(
        board, Keys({"1", KeyEnter, KeyDown, KeyEnter, KeyF2, KeyPgDn, KeyEsc, KeyEsc, KeyEsc}));
    // F2 in the form, then PgDn in it and Esc in the next.
    const ScreenSnapshot &filled = NextKeyWait(r, FirstScreen(r, EditorShown));
    EXPECT_TRUE(HasTextAt(filled, 15, 6, "Bee archive, version 2 "));
    const ScreenSnapshot &list = NextKeyWait(r, filled, 2);
    ASSERT_TRUE(ScreenHas(list, "Total Files:    3")) << ScreenPicture(list);
    EXPECT_TRUE(HasTextAt(list, 3, 6, "  B.ZIP        01/02/1990 Bee archive, version 2  "));
    std::vector<FileRecord> expected = entries;
    expected[1].Description.Assign("Bee archive, version 2");
    EXPECT_EQ(board.ReadBytes(DataName), Bytes(expected));
}

TEST(AddEntriesByHand, F2FindsTheFileByTheNameAndPathTyped) {
    TestBoard board;
    std::vector<FileRecord> entries = {Entry("A.ZIP", 1000)};
    WriteArea(board, &entries);
    WriteDescribedB(board);
    // F2 before the name is typed finds no file.
    ScenarioResult r =
        RunProgram(board, Keys({"1", "[", KeyF2, KeyCtrlPgUp, "B.ZIP", KeyDown, KeyDown,
                                "C:\\FILES\\", KeyF2, KeyPgDn, KeyEsc, KeyEsc, KeyEsc}));
    const ScreenSnapshot &refused = NextKeyWait(r, FirstScreen(r, EditorShown));
    EXPECT_EQ(refused.Beeps, 1);
    EXPECT_TRUE(HasTextAt(refused, 15, 6, std::string(44, ' ')));
    // F2 once the path is typed.
    const ScreenSnapshot &filled = NextKeyWait(r, FirstScreen(r, {18, 4, "C:\\FILES\\"}));
    ASSERT_TRUE(IsEditor(filled)) << ScreenPicture(filled);
    EXPECT_TRUE(HasTextAt(filled, 15, 6, "Bee archive, version 2 "));
    EXPECT_EQ(std::make_pair(filled.CursorX, filled.CursorY), std::make_pair(27, 4));
    FileRecord added;
    std::memset(&added, 0, sizeof added);
    added.DosName.Assign("B.ZIP");
    added.FilePath.Assign("C:\\FILES\\");
    added.Description.Assign("Bee archive, version 2");
    added.UploadStamp.Set(Stamp(2024, 5, 17, 10, 20, 30));
    added.ValidationStamp.Set(Stamp(2024, 5, 17, 10, 20, 30));
    std::vector<FileRecord> expected = entries;
    expected.push_back(added);
    EXPECT_EQ(board.ReadBytes(DataName), Bytes(expected));
}

} // namespace
