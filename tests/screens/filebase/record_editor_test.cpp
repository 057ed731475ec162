// The record editor on a board: its layout, the DOS file's size or
// "[ OFFLINE ]", the stamps rebuilt from the date and time fields, F2's
// description from the DOS file, and the record's bytes afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "describe/describe.h"
#include "dos/date_time.h"
#include "mkboard/archives.h"
#include "mkboard/hostile_uploads.h"
#include "screens/filebase/record_editor.h"
#include "support/picture.h"
#include "support/scenario.h"
#include "support/screen_finders.h"
#include "support/seam_skip.h"
#include "support/test_board.h"
#include "tui/colours.h"
#include "tui/console.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/screen_helpers.h"

namespace {

// A full entry, every byte behind its texts one that no edit may touch; the
// fields the editor's tests type into as they expect them: a date and a time
// of two digits blank-filled, a validation time, points other than -1.
FileRecord FullRecord() {
    // The numbers and texts here are the ones the layout picture spells out: 42166 appears there
    // as "42,166" and the path fills the third field row. Changing one means changing the picture,
    // and the tests that delete a field count its characters.
    EntryFields fields = FullFields("PKZIP.EXE", "C:\\FILES\\", 42166);
    fields.Description = "The zip utility";
    // The seconds are even because a DOS stamp counts them in steps of two, so 22 is stored as 11
    // and comes back as 22. An odd second could not survive the round trip.
    fields.UploadStamp = Stamp(1980, 3, 5, 13, 7, 22);
    fields.ValidationStamp = Stamp(1999, 12, 31, 23, 59, 58);
    fields.Points = 12;
    return FullEntry(fields);
}

// The editor's colours: labels white and fields green on black, the field
// being entered yellow as every blank cell.
const Legend EditorColours = {{' ', Attribute(Yellow, Black)},
                              {'w', Attribute(White, Black)},
                              {'f', Attribute(Green, Black)},
                              {'e', Attribute(Yellow, Black)}};

// This process's peak resident memory as the kernel counts it.
std::uint64_t PeakMemoryKiB() {
    // The kernel reports on the process that reads this file, so the call has to be made in the
    // child that ran the editor. Zero means no reading was found, and the test that uses the
    // figure checks for that.
    std::ifstream status("/proc/self/status");
    std::string line;
    // "VmHWM:" is six characters, so the number starts somewhere after index 6; stoull skips the
    // blanks before it and stops at the unit behind it.
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6));
    return 0;
}

// Result holds the screens the run left, while Rec, Command and PeakKiB come from the file the
// child wrote. Those three keep their zeros when that file does not have the expected length.
struct EditorRun {
    ScenarioResult Result;
    FileRecord Rec{};
    std::uint8_t Command = 0;
    std::uint64_t PeakKiB = 0; // the editor's peak resident memory (VmHWM)
    // The last screen carries the running total, so this counts the bells of the whole run: a
    // value refused at Tab and again at PgDn gives 2.
    int Beeps() const { return Result.Last().Beeps; }
    // The editor alone is run, from its first key: these tests walk its keys
    // in turn, and key wait k is the screen that key k of the script met.
    std::pair<int, int> CursorAt(std::size_t k,
                                 std::source_location at = std::source_location::current()) const {
        // Wait k is the moment before key k is taken, so what key k does is seen at wait k + 1.
        // Positions count from 1 at the top left, as HasTextAt does, whereas the Cells array
        // counts from 0.
        const ScreenSnapshot &s = ScreenAtKeyWait(Result, k, at);
        return {s.CursorX, s.CursorY};
    }
};

// Runs the editor on rec in the board, from a blue screen; the child writes the
// record and the command back.
EditorRun RunEditor(const TestBoard &board, const FileRecord &rec,
                    const std::vector<std::uint16_t> &keys) {
    EditorRun run;
    run.Result = RunScenario(board.Dir.Path, keys, [&] {
        // The editor expects nothing of the screen it starts on. Blue is a background that none of
        // the editor's colours has, so a cell it failed to repaint would stand out in the colour
        // picture.
        SetBackground(1);
        SetForeground(14);
        ClearRegion();
        // The editor changes the record in place, so it gets a copy and the caller's rec can still
        // serve as the record to compare with.
        FileRecord r = rec;
        std::uint8_t command = 0;
        EditFileRecord(r, command);
        // The peak is a high-water mark, so reading it once after the editor has returned still
        // covers memory that was given back in the meantime.
        const std::uint64_t peak = PeakMemoryKiB();
        // The lambda runs in the child, where changes to captured variables would not reach the
        // test. The results go through a file in the child's working directory, which is the
        // board's directory, where ReadBytes looks for it.
        std::FILE *f = std::fopen("edited.bin", "wb");
        if (f) {
            // The layout is the raw record, one command byte, then the peak, without gaps. The
            // reading code below relies on the same order and sizes, so both must change together.
            std::fwrite(&r, sizeof r, 1, f);
            std::fwrite(&command, 1, 1, f);
            std::fwrite(&peak, sizeof peak, 1, f);
            std::fclose(f);
        }
    });
    std::string bytes = board.ReadBytes("edited.bin");
    // Only a file of exactly the three parts is taken apart; a shorter one would have the copies
    // below read past its end.
    if (bytes.size() == sizeof(FileRecord) + 1 + sizeof run.PeakKiB) {
        std::memcpy(&run.Rec, bytes.data(), sizeof run.Rec);
        run.Command = static_cast<std::uint8_t>(bytes[sizeof run.Rec]);
        // The peak starts at an odd distance behind the record because of the single command byte,
        // so it is copied out rather than read through a pointer that might be misaligned.
        std::memcpy(&run.PeakKiB, bytes.data() + sizeof run.Rec + 1, sizeof run.PeakKiB);
    } else {
        // A function that returns a value cannot use ASSERT, so the failure is recorded and the
        // run goes back with an empty record; the caller's own checks still execute.
        ADD_FAILURE() << "no record back";
    }
    return run;
}

std::string Bytes(const FileRecord &r) {
    // The length is given because a record holds zero bytes. Comparing the whole image also
    // catches changes behind the end of a text, which a comparison field by field would miss.
    return std::string(reinterpret_cast<const char *>(&r), sizeof r);
}

// The record with the given field bytes replaced, for comparing whole records.
template <typename Field>
FileRecord With(FileRecord r, Field FileRecord::*member, const Field &value) {
    r.*member = value;
    return r;
}

// The keys are taken by value, so the shared starts such as ToUploadDate stay unchanged for the
// next case.
std::vector<std::uint16_t> Then(std::vector<std::uint16_t> keys,
                                std::initializer_list<KeyItem> more) {
    // A string among the items becomes one key for each character. Key wait numbers must count
    // them singly: "07041996" takes up eight waits.
    std::vector<std::uint16_t> tail = Keys(more);
    keys.insert(keys.end(), tail.begin(), tail.end());
    return keys;
}

// The form opens in the Description, so Ctrl+PgUp first goes to the DOS name, the first field. One
// Tab from there is the upload date and a second the upload time; the FULL name and the validation
// date follow.
const std::vector<std::uint16_t> ToUploadDate = {KeyCtrlPgUp, KeyTab};
const std::vector<std::uint16_t> ToUploadTime = {KeyCtrlPgUp, KeyTab, KeyTab};

TEST(RecordEditor, LaysOutEveryFieldAndStartsInTheDescription) {
    TestBoard board;
    // This size differs from the 42166 in the record, so the picture shows that the last line
    // comes from the file on disk and the other size from the record.
    ASSERT_TRUE(WriteHostFileOfSize(board.Path("FILES/PKZIP.EXE"), 1234567));
    EditorRun run = RunEditor(board, FullRecord(), Keys({KeyEsc}));
    const ScreenSnapshot &s = ScreenAtKeyWait(run.Result, 0);
    const Picture texts = {
        "",
        "  DOS File Name: PKZIP.EXE               Uploaded Date:  3/ 5/1980 13:07:22",
        " FULL File Name: Long PKZIP.EXE        Validation Date: 12/31/1999 23:59:58",
        "   Path to File: C:\\FILES\\",
        "",
        " Description: The zip utility",
        "",
        "             Points:  12                    Times Downloaded:   77",
        " File Size in Bytes:      42,166            Disk  2 of  3",
        "",
        "         Uploader: Sysop                         File Password: SECRET",
        " Valdation Points:    5",
        "      Private For: Someone",
        "",
        " Dos File Size in Bytes:   1,234,567",
    };
    EXPECT_TRUE(ShowsPicture(s, WholeScreen, texts));
    const Picture colours = {
        "",
        " wwwwwwwwwwwwwww ffffffffffff          wwwwwwwwwwwwwwww ffffffffff ffffffff",
        " wwwwwwwwwwwwwww ffffffffffffffffffff  wwwwwwwwwwwwwwww ffffffffff ffffffff",
        " wwwwwwwwwwwwwww ffffffffffffffffffffffffffffffffffffffffffffffffff",
        "",
        " wwwwwwwwwwww eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee",
        "",
        " wwwwwwwwwwwwwwwwwwwwfff                    wwwwwwwwwwwwwwwwwwffff",
        " wwwwwwwwwwwwwwwwwww fffffffffff            wwwwwff wwwff",
        "",
        " wwwwwwwwwwwwwwwww ffffffffffffffffffffffffffffffwwwwwwwwwwwwww fffffffffffffff",
        " wwwwwwwwwwwwwwwwwwffff",
        " wwwwwwwwwwwwwwwww ffffffffffffffffffffffffffffff",
        "",
        " wwwwwwwwwwwwwwwwwwwwwwwwfffffffffff",
    };
    EXPECT_TRUE(ShowsColours(s, WholeScreen, colours, EditorColours));
    // Column 15 of row 6 is the first cell of the Description, behind its label.
    EXPECT_EQ(run.CursorAt(0), std::make_pair(15, 6));
    EXPECT_TRUE(s.CursorShown);
    EXPECT_EQ(run.Command, FormQuit);
}

TEST(RecordEditor, ShowsTheDosFileSizeOrOffline) {
    struct Case {
        const char *Name;
        std::uint64_t Size;
        mode_t Mode; // 0: no file
        std::string Shown;
    };
    // A size is set right in eleven cells, so 999 gets eight blanks before it, and one wider than
    // that, such as 1,234,567,890, is still shown whole. A file that exists but is read-only
    // counts as offline, just like a missing one.
    const Case cases[] = {
        {"BIG.ZIP", 1234567890, 0644, "1,234,567,890"}, {"SMALL.ZIP", 999, 0644, "        999 "},
        {"EMPTY.ZIP", 0, 0644, "          0 "},         {"GONE.ZIP", 0, 0, "[ OFFLINE ] "},
        {"LOCKED.ZIP", 10, 0444, "[ OFFLINE ] "},
    };
    for (const Case &c : cases) {
        TestBoard board;
        if (c.Mode) {
            ASSERT_TRUE(WriteHostFileOfSize(board.Path(std::string("FILES/") + c.Name), c.Size));
            ASSERT_EQ(::chmod(board.Path(std::string("FILES/") + c.Name).c_str(), c.Mode), 0);
        }
        FileRecord rec = FullRecord();
        rec.DosName.Assign(c.Name);
        // Ctrl+PgDn goes to the last field that can be entered: the size is never entered.
        EditorRun run = RunEditor(board, rec, Keys({KeyCtrlPgDn, KeyTab, KeyEsc}));
        EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 0), 26, 15, c.Shown)) << c.Name;
        EXPECT_EQ(AttrAt(ScreenAtKeyWait(run.Result, 2), 26, 15), 0x02) << c.Name;
        // Wait 2 comes after Ctrl+PgDn and Tab. The cursor is in Private For, so Tab on the last
        // field neither wraps round nor goes on to the size below it.
        EXPECT_EQ(run.CursorAt(2), std::make_pair(20, 13)) << c.Name;
        if (c.Mode) {
            // Finding the size must not alter the file, so its length is asked for again after the
            // run.
            struct stat st;
            ASSERT_EQ(::stat(board.Path(std::string("FILES/") + c.Name).c_str(), &st), 0);
            EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), c.Size) << c.Name;
        }
    }
}

TEST(RecordEditor, KeepsEveryByteOfARecordLeftAlone) {
    FileRecord rec = FullRecord();
    // The three values cannot be rebuilt from what their fields would accept if typed. They
    // survive only if a field that is entered and left without a change is not written back.
    rec.Points.Set(12345);               // wider than "###"
    rec.DiskNumber = 200;                // wider than "99"
    rec.ValidationStamp.Set(0xFFFFFFFF); // fields no calendar has
    TestBoard board;
    // Through every field, without typing.
    std::vector<std::uint16_t> keys = {KeyCtrlPgUp};
    // Tab on the last field stays there, so a few Tabs too many do no harm, while too few would
    // leave fields at the end unvisited.
    for (int i = 0; i < 17; ++i)
        keys.push_back(KeyTab);
    keys.push_back(KeyPgDn);
    EditorRun run = RunEditor(board, rec, keys);
    const ScreenSnapshot &s = ScreenAtKeyWait(run.Result, 0);
    EXPECT_TRUE(HasTextAt(s, 22, 8, "12345 "));
    // The layout has two cells for the disk number, a blank, then "of". With 200 the third digit
    // takes the blank, which gives "200of ".
    EXPECT_TRUE(HasTextAt(s, 50, 9, "200of "));
    // All bits set mean a year of 127 after 1980, which is 2107, a month of 15 and a day of 31.
    // The form shows them as they are instead of correcting them.
    EXPECT_TRUE(HasTextAt(s, 57, 3, "15/31/2107"));
    EXPECT_EQ(run.Command, FormNext);
    EXPECT_EQ(run.Beeps(), 0);
    EXPECT_EQ(Bytes(run.Rec), Bytes(rec));
}

TEST(RecordEditor, AStampOfZeroIsShownAndKept) {
    FileRecord rec = FullRecord();
    // Zero decodes to year 1980 with month 0 and day 0. Typed in, such a date would be no calendar
    // day, but here it is untouched, so PgDn has to accept it.
    rec.UploadStamp.Set(0);
    TestBoard board;
    EditorRun run = RunEditor(board, rec, Keys({KeyPgDn}));
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 0), 57, 2, " 0/ 0/1980"));
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 0), 68, 2, "00:00:00"));
    EXPECT_EQ(Bytes(run.Rec), Bytes(rec));
    EXPECT_EQ(run.Command, FormNext);
}

TEST(RecordEditor, ADateStaysBlankFilledUntilChangedAndLeft) {
    TestBoard board;
    EditorRun run = RunEditor(board, FullRecord(),
                              Then(ToUploadDate, {KeyRight, KeyLeft, "0", KeyTab, KeyPgDn}));
    // Wait 2 is the date just entered, wait 5 follows the typed "0" and wait 6 follows the Tab.
    // Right and Left in between show that moving the cursor alone does not count as a change;
    // zeros replace the blanks only when the changed field is left.
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 2), 57, 2, " 3/ 5/1980"));
    EXPECT_EQ(AttrAt(ScreenAtKeyWait(run.Result, 2), 57, 2), 0x0E);
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 5), 57, 2, "03/ 5/1980")); // being edited
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 6), 57, 2, "03/05/1980"));
    EXPECT_EQ(AttrAt(ScreenAtKeyWait(run.Result, 6), 57, 2), 0x02);
    EXPECT_EQ(Bytes(run.Rec), Bytes(FullRecord())); // the same day
}

TEST(RecordEditor, StampsTakeTheDatesAndTimesTyped) {
    // The high word is the date and the low word the time. For this stamp the date word is 3 * 32
    // + 5 = 101, with 0 for the year 1980, and the time word is 13 * 2048 + 7 * 32 + 11 = 26859.
    const std::uint32_t upload = Stamp(1980, 3, 5, 13, 7, 22);
    const std::uint32_t validation = Stamp(1999, 12, 31, 23, 59, 58);
    struct Case {
        std::vector<std::uint16_t> Keys;
        std::uint32_t Upload, Validation;
    };
    // "101011" ends in 11 seconds, which halves to 5 and is read back as 10. In "0229  96" the
    // blanks stand where the century would, and the year becomes 1996, a leap year, so the 29th is
    // accepted. "000002" is one step of two seconds, hence the 1 in the low word.
    const Case cases[] = {
        {Then(ToUploadTime, {"235958"}), Stamp(1980, 3, 5, 23, 59, 58), validation},
        {Then(ToUploadTime, {"101011"}), Stamp(1980, 3, 5, 10, 10, 10),
         validation}, // 2-second steps
        {Then(ToUploadDate, {"07041996"}), Stamp(1996, 7, 4, 13, 7, 22), validation},
        {Then(ToUploadDate, {"0229  96"}), Stamp(1996, 2, 29, 13, 7, 22), validation},
        // A blank date keeps its date word, a blank time its time word.
        {Then(ToUploadDate, {"        ", KeyTab, "000002"}), (upload & 0xFFFF0000) | 1, validation},
        {Then(ToUploadTime, {"      ", KeyTab, KeyTab, "01021985"}), upload,
         Stamp(1985, 1, 2, 23, 59, 58)},
        {Then(ToUploadTime, {"      ", KeyTab, KeyTab, KeyTab, "      "}), upload, validation},
    };
    for (const Case &c : cases) {
        TestBoard board;
        // PgDn comes while the last typed field is still being edited, so these cases also check
        // that PgDn takes that field over without a Tab first.
        EditorRun run = RunEditor(board, FullRecord(), Then(c.Keys, {KeyPgDn}));
        EXPECT_EQ(run.Rec.UploadStamp.Get(), c.Upload) << c.Keys.size() << " keys";
        EXPECT_EQ(run.Rec.ValidationStamp.Get(), c.Validation) << c.Keys.size() << " keys";
        // The expected record is built from the full one with just the two stamps replaced, so a
        // change to any other byte fails the comparison.
        FileRecord expected = FullRecord();
        expected.UploadStamp.Set(c.Upload);
        expected.ValidationStamp.Set(c.Validation);
        EXPECT_EQ(Bytes(run.Rec), Bytes(expected));
        EXPECT_EQ(run.Beeps(), 0);
    }
}

TEST(RecordEditor, AStampOfZeroTakesANewTimeAndKeepsItsDateWord) {
    FileRecord rec = FullRecord();
    rec.UploadStamp.Set(0);
    TestBoard board;
    EditorRun run = RunEditor(board, rec, Then(ToUploadTime, {"120000", KeyPgDn}));
    // The hour sits above eleven bits of minutes and seconds, so 12 o'clock is 12 * 2048 = 24576.
    // The high word stays 0, because the date was not typed and is not normalised to a real day.
    EXPECT_EQ(run.Rec.UploadStamp.Get(), 12u * 2048);
}

TEST(RecordEditor, AYearOutsideTheStampsRangeIsRefused) {
    // The year has seven bits counted from 1980, so 1980 to 2107 fit: the first two dates lie one
    // year outside at either end, and the third has a month of 13.
    for (const char *typed : {"01011979", "01012108", "13011990"}) {
        TestBoard board;
        EditorRun run =
            RunEditor(board, FullRecord(), Then(ToUploadDate, {typed, KeyTab, KeyPgDn, KeyEsc}));
        EXPECT_EQ(run.Beeps(), 2) << typed; // at Tab and at PgDn
        // Two keys lead to the date, eight digits are typed at waits 2 to 9, and the Tab is key
        // 10, so wait 11 shows where the refused Tab left the cursor: still within the date.
        EXPECT_EQ(run.CursorAt(11).second, 2) << typed;
        EXPECT_LE(run.CursorAt(11).first, 67) << typed; // the time field starts at 68
        // The refused PgDn leaves the form open, so it is the Esc that ends the run and the record
        // keeps its old date.
        EXPECT_EQ(run.Command, FormQuit) << typed;
        EXPECT_EQ(Bytes(run.Rec), Bytes(FullRecord())) << typed;
    }
}

TEST(RecordEditor, PointsTakeMinusOneButNotMinusTwo) {
    TestBoard board;
    EditorRun refused =
        RunEditor(board, FullRecord(), Keys({KeyTab, KeyDel, KeyDel, "-2", KeyPgDn, KeyEsc}));
    EXPECT_EQ(refused.Beeps(), 1);
    // The field starts in column 22, so behind "-2" the cursor is in column 24. Wait 6 follows the
    // PgDn, and the cursor has not moved away from the refused value.
    EXPECT_EQ(refused.CursorAt(6), std::make_pair(24, 8));
    EXPECT_EQ(refused.Rec.Points.Get(), 12);
    EXPECT_EQ(refused.Command, FormQuit);
    EditorRun accepted =
        RunEditor(board, FullRecord(), Keys({KeyTab, KeyDel, KeyDel, "-1", KeyPgDn}));
    EXPECT_EQ(accepted.Beeps(), 0);
    FileRecord expected = FullRecord();
    expected.Points.Set(-1);
    EXPECT_EQ(Bytes(accepted.Rec), Bytes(expected));
    EXPECT_EQ(accepted.Command, FormNext);
}

TEST(RecordEditor, ADosNameTypedWithBlanksIsStoredTrimmed) {
    TestBoard board;
    std::vector<std::uint16_t> keys = {KeyCtrlPgUp};
    // Nine deletions empty the field, as "PKZIP.EXE" has nine characters. The new name with its
    // blanks has eleven and fits into the twelve cells.
    for (int i = 0; i < 9; ++i)
        keys.push_back(KeyDel);
    EditorRun run = RunEditor(board, FullRecord(), Then(keys, {"  NEW.ZIP  ", KeyPgDn}));
    FileRecord expected = FullRecord();
    expected.DosName.Assign("NEW.ZIP"); // the bytes behind it stay as they were
    EXPECT_EQ(Bytes(run.Rec), Bytes(expected));
}

// The board's own software stores texts longer than the cells the form gives them.
TEST(RecordEditor, ALongDescriptionScrollsAndAnEditKeepsEveryCharacterNotDeleted) {
    // Eighty characters fill the Description to its limit. The running alphabet makes each stretch
    // of the text recognisable, so a window scrolled to the wrong place shows up.
    std::string stored;
    for (int i = 0; i < 80; ++i)
        stored += static_cast<char>('A' + i % 26);
    FileRecord rec = FullRecord();
    rec.Description.Assign(stored);
    TestBoard board;
    EditorRun run = RunEditor(
        board, rec, Keys({KeyEnd, "Z", KeyBackspace, KeyHome, "X", KeyTab, KeyShiftTab, KeyPgDn}));
    struct Shown {
        std::size_t Key;
        std::string Cells; // columns 15..58
        int CursorColumn;
    };
    // The field shows 44 cells from column 15. At End the window starts at 80 - 44 = 36 and the
    // cursor stands behind it in column 59. Backspace leaves 79 characters without scrolling, so
    // 43 remain visible, then a blank, with the cursor in column 15 + 43 = 58.
    const Shown shown[] = {
        {0, stored.substr(0, 44), 15},
        {1, stored.substr(36), 59}, // End
        {2, stored.substr(36), 59}, // "Z" past the 80 the entry holds: refused
        {3, stored.substr(36, 43) + " ", 58},
        {4, stored.substr(0, 44), 15},
        {5, "X" + stored.substr(0, 43), 16},
        {7, "X" + stored.substr(0, 43), 15}, // entered again after Tab: its start
    };
    for (const Shown &c : shown) {
        const ScreenSnapshot &s = ScreenAtKeyWait(run.Result, c.Key);
        EXPECT_TRUE(HasTextAt(s, 15, 6, c.Cells)) << "key " << c.Key;
        EXPECT_EQ(AttrAt(s, 15, 6), 0x0E) << "key " << c.Key;
        EXPECT_EQ(AttrAt(s, 58, 6), 0x0E) << "key " << c.Key;
        EXPECT_EQ(s.Cells[5][58].Char, ' ') << "key " << c.Key; // column 59 stays blank
        EXPECT_EQ(run.CursorAt(c.Key), std::make_pair(c.CursorColumn, 6)) << "key " << c.Key;
    }
    // Left for the Points field, it shows its start in the field colour.
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 6), 15, 6, "X" + stored.substr(0, 43)));
    EXPECT_EQ(AttrAt(ScreenAtKeyWait(run.Result, 6), 15, 6), 0x02);
    // The one bell is for the "Z"; scrolling, deleting and inserting ring none.
    EXPECT_EQ(run.Beeps(), 1);
    FileRecord expected = FullRecord();
    // Backspace took the last character, which made room for the "X" at the start, so the result
    // is again exactly 80 long.
    expected.Description.Assign("X" + stored.substr(0, 79));
    EXPECT_EQ(Bytes(run.Rec), Bytes(expected));
}

TEST(RecordEditor, ADosNameOfFifteenIsShownInItsTwelveCellsAndKeptWhole) {
    FileRecord rec = FullRecord();
    rec.DosName.Assign("LONGNAME123.ZIP");
    TestBoard board;
    EditorRun run =
        RunEditor(board, rec, Keys({KeyCtrlPgUp, KeyEnd, KeyHome, KeyDel, KeyTab, KeyPgDn}));
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 0), 18, 2, "LONGNAME123."));
    // Row index 1 and column index 29 are row 2, column 30, the cell right behind the twelve of
    // the name. It must stay blank although the name goes on.
    EXPECT_EQ(ScreenAtKeyWait(run.Result, 0).Cells[1][29].Char, ' ');
    // After End the window starts at 15 - 12 = 3, which drops "LON" from view, and the cursor
    // stands behind the last character.
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 2), 18, 2, "GNAME123.ZIP"));
    EXPECT_EQ(run.CursorAt(2), std::make_pair(30, 2));
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 5), 18, 2, "ONGNAME123.Z "));
    EXPECT_EQ(AttrAt(ScreenAtKeyWait(run.Result, 5), 18, 2), 0x02);
    // The start is rec and not a fresh full record, because the new name is one shorter and the
    // byte behind it still belongs to the longer name.
    FileRecord expected = rec;
    expected.DosName.Assign("ONGNAME123.ZIP");
    EXPECT_EQ(Bytes(run.Rec), Bytes(expected));
}

TEST(RecordEditor, EscDropsTheFieldBeingEditedAndKeepsThoseLeft) {
    TestBoard board;
    EditorRun run =
        RunEditor(board, FullRecord(), Keys({"New ", KeyTab, KeyDel, KeyDel, "7", KeyEsc}));
    // Tab had already handed the Description over, so it is kept on Esc, while the 7 was still
    // being typed and the points stay 12. "New " is inserted before the old text and does not
    // overwrite it.
    FileRecord expected = FullRecord();
    expected.Description.Assign("New The zip utility");
    EXPECT_EQ(Bytes(run.Rec), Bytes(expected));
    EXPECT_EQ(run.Command, FormQuit);
}

// F2 reads the entry's own file: a ZIP whose FILE_ID.DIZ is in colour.
const std::string DizText = "PKZIP 2.04g The archiver";

void WriteDescribedZip(const TestBoard &board, const std::string &below, const char *diz) {
    // ASSERT here returns from this helper alone: the failure is recorded, but the calling test
    // goes on with whatever archive there is.
    ASSERT_TRUE(WriteArchive(board.Path(below), ArchiveKind::Zip,
                             {{"PKZIP.EXE", std::string(3000, 'x')}, {"FILE_ID.DIZ", diz}}));
}

FileRecord ZipRecord() {
    // The Description of the full record stays in place, so a test can tell a text fetched by F2
    // from the old "The zip utility".
    FileRecord rec = FullRecord();
    rec.DosName.Assign("PKZ204G.ZIP");
    return rec;
}

TEST(RecordEditor, F2FillsTheDescriptionAsIfTypedAndOnlyPgDnStoresIt) {
    TestBoard board;
    WriteDescribedZip(board, "FILES/PKZ204G.ZIP",
                      "PKZIP 2.04g\r\n\x1b[1;33mThe archiver\x1b[0m\r\n");
    const std::string zip = board.ReadBytes("FILES/PKZ204G.ZIP");
    EditorRun dropped = RunEditor(board, ZipRecord(), Keys({KeyF2, KeyEsc}));
    const ScreenSnapshot &shown = ScreenAtKeyWait(dropped.Result, 1);
    // The text is padded to the 44 cells of the field, so anything of the old description left
    // behind it would fail. The two lines of the archive's text are joined by a blank and the
    // colour codes are gone.
    EXPECT_TRUE(HasTextAt(shown, 15, 6, DizText + std::string(44 - DizText.size(), ' ')));
    EXPECT_EQ(AttrAt(shown, 15, 6), 0x0E);
    // The text has 24 characters, so the cursor is in column 39, right behind it, where typing
    // would have left it.
    EXPECT_EQ(dropped.CursorAt(1), std::make_pair(15 + static_cast<int>(DizText.size()), 6));
    EXPECT_EQ(dropped.Beeps(), 0);
    EXPECT_EQ(dropped.Command, FormQuit);
    EXPECT_EQ(Bytes(dropped.Rec), Bytes(ZipRecord()));

    EditorRun stored = RunEditor(board, ZipRecord(), Keys({KeyF2, KeyPgDn}));
    FileRecord expected = ZipRecord();
    expected.Description.Assign(DizText); // the bytes behind it stay as they were
    EXPECT_EQ(Bytes(stored.Rec), Bytes(expected));
    EXPECT_EQ(stored.Command, FormNext);
    // Reading the description must leave the archive itself as it was, byte for byte.
    EXPECT_EQ(board.ReadBytes("FILES/PKZ204G.ZIP"), zip);
}

TEST(RecordEditor, F2WithNoDescriptionRingsTheBellAndChangesNothing) {
    struct Case {
        const char *Name;
        std::function<void(const TestBoard &)> Write;
    };
    // The cases fail at different stages: there is no file to open, an archive has no description
    // in it, and a list is there but names another file.
    const Case cases[] = {
        {"no file", [](const TestBoard &) {}},
        {"an archive without one, no lists",
         [](const TestBoard &b) {
             ASSERT_TRUE(WriteArchive(b.Path("FILES/PKZ204G.ZIP"), ArchiveKind::Zip,
                                      {{"README.TXT", "read me"}}));
         }},
        {"a list without its line",
         [](const TestBoard &b) {
             b.WriteFile("FILES/PKZ204G.ZIP", 100);
             ASSERT_TRUE(WriteHostFile(b.Path("FILES/FILES.BBS"), "PKZ110.ZIP  Older one\r\n"));
         }},
    };
    for (const Case &c : cases) {
        TestBoard board;
        c.Write(board);
        EditorRun run = RunEditor(board, ZipRecord(), Keys({KeyF2, KeyPgDn}));
        EXPECT_EQ(run.Beeps(), 1) << c.Name;
        // Wait 1 follows the F2. The whole screen has to match the one before it, including the
        // cursor's field and the old description.
        EXPECT_TRUE(SameScreen(ScreenAtKeyWait(run.Result, 0), ScreenAtKeyWait(run.Result, 1)))
            << c.Name;
        EXPECT_EQ(Bytes(run.Rec), Bytes(ZipRecord())) << c.Name;
        EXPECT_EQ(run.Command, FormNext) << c.Name;
    }
}

// On a machine without The Unarchiver an ARJ, ARC or ZOO upload cannot be
// read: the first F2 on one says so in a note, once in a run, and the
// directory's list still gives its description; archives of other kinds are
// read as ever. An ARJ is told by its first bytes, which is all this one is.
TEST(RecordEditor, F2WithoutTheUnarchiverNotesItOnceAndReadsTheListsAllTheSame) {
#ifndef VFEDIT_FAULT_SEAM
    // The search for the unarchiver can be redirected only in a build with the seam. Without it
    // the result would depend on what the machine has installed, so the test is skipped.
    GTEST_SKIP() << WithoutFaultSeam;
#else
    TestBoard board;
    // The length 4 is needed because the last of these bytes is zero, at which a plain C string
    // would end. The name says ZIP, so the case also shows that the contents decide the kind.
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/PKZ204G.ZIP"),
                              std::string("\x60\xEA\x2A\x00", 4) + std::string(60, 'x')));
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/FILES.BBS"), "PKZ204G.ZIP  Listed for it\r\n"));
    WriteDescribedZip(board, "FILES/OTHER.ZIP", "PKZIP 2.04g\r\nThe archiver\r\n");
    // The directory is never created, so no unarchiver can be found below it. The setting must
    // come before the runs, and it stands after the last ASSERT so that an early return cannot
    // leave it on for other tests.
    LookForUnarchiverBelow(board.Path("no-unarchiver"));
    // Enter closes the note, and the second F2 asks for the same file again, which is where a
    // repeated note would appear.
    EditorRun arj = RunEditor(board, ZipRecord(), Keys({KeyF2, KeyEnter, KeyF2, KeyPgDn}));
    FileRecord zip = ZipRecord();
    zip.DosName.Assign("OTHER.ZIP");
    EditorRun other = RunEditor(board, zip, Keys({KeyF2, KeyPgDn}));
    LookForUnarchiverBelow("");

    // The note at the first F2's key wait.
    const ScreenSnapshot &note = ScreenAtKeyWait(arj.Result, 1);
    EXPECT_TRUE(
        ShowsNote(note, NoteLines{"ARJ, ARC and ZOO Need The Unarchiver: apt-get install unar"}));
    // After the note, and after the second F2: the form, the list's text, no note.
    for (std::size_t k : {1u, 2u}) {
        // Waits are counted from the note here: the first follows the Enter that closed it, the
        // second follows the second F2.
        const ScreenSnapshot &form = NextKeyWait(arj.Result, note, k);
        EXPECT_TRUE(HasTextAt(form, 15, 6, "Listed for it ")) << ScreenPicture(form);
    }
    const ScreenSnapshot *again = FindScreenAfter(arj.Result, note, "Message:");
    // A null pointer is the wanted result, so the message prints the note's screen in that case
    // and never goes through the null pointer.
    EXPECT_EQ(again, nullptr) << ScreenPicture(again ? *again : note);
    FileRecord expected = ZipRecord();
    expected.Description.Assign("Listed for it");
    EXPECT_EQ(Bytes(arj.Rec), Bytes(expected));

    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(other.Result, 1), 15, 6, DizText + " "));
    EXPECT_EQ(other.Beeps(), 0);
#endif
}

TEST(RecordEditor, F2ElsewhereShowsTheDescriptionUnstoredAndTheCursorStays) {
    TestBoard board;
    WriteDescribedZip(board, "FILES/PKZ204G.ZIP", "PKZIP 2.04g\r\nThe archiver\r\n");
    // From Private For, the last field.
    EditorRun stored = RunEditor(board, ZipRecord(), Keys({KeyCtrlPgDn, KeyF2, KeyPgDn}));
    const ScreenSnapshot &shown = ScreenAtKeyWait(stored.Result, 2);
    EXPECT_TRUE(HasTextAt(shown, 15, 6, DizText + " "));
    // Green and not yellow: the Description shows the new text although it is not the field being
    // entered. The cursor and the yellow stay with Private For.
    EXPECT_EQ(AttrAt(shown, 15, 6), 0x02);
    EXPECT_EQ(stored.CursorAt(2), std::make_pair(20, 13));
    EXPECT_EQ(AttrAt(shown, 20, 13), 0x0E);
    FileRecord expected = ZipRecord();
    expected.Description.Assign(DizText);
    EXPECT_EQ(Bytes(stored.Rec), Bytes(expected));
    // A field that was typed and left survives Esc, but a description that F2 filled from another
    // field does not; it reaches the record only with PgDn.
    EditorRun dropped = RunEditor(board, ZipRecord(), Keys({KeyCtrlPgDn, KeyF2, KeyEsc}));
    EXPECT_EQ(Bytes(dropped.Rec), Bytes(ZipRecord()));
    EXPECT_EQ(dropped.Beeps(), 0);
}

TEST(RecordEditor, F2NamesTheFileAsTheFormStands) {
    TestBoard board;
    // Each archive carries a text of its own, so the description that comes back tells which file
    // F2 opened. The record names the first one, and the cases change either the name or the path.
    WriteDescribedZip(board, "FILES/PKZ204G.ZIP", "The old name's");
    WriteDescribedZip(board, "FILES/NEW.ZIP", "The new name's");
    WriteDescribedZip(board, "OTHER/PKZ204G.ZIP", "The new path's");
    std::vector<std::uint16_t> toName = {KeyCtrlPgUp};
    // "PKZ204G.ZIP" has eleven characters, and the path "C:\FILES\" below has nine. One deletion
    // too few would leave a remainder behind the typed text, and F2 would look for a file that
    // does not exist.
    for (int i = 0; i < 11; ++i)
        toName.push_back(KeyDel);
    std::vector<std::uint16_t> toPath = {KeyCtrlPgUp, KeyDown, KeyDown};
    for (int i = 0; i < 9; ++i)
        toPath.push_back(KeyDel);
    struct Case {
        const char *Name;
        std::vector<std::uint16_t> Keys;
        const char *Description;
    };
    const Case cases[] = {
        {"name being edited", Then(toName, {"NEW.ZIP", KeyF2}), "The new name's"},
        {"name typed and left", Then(toName, {"NEW.ZIP", KeyTab, KeyF2}), "The new name's"},
        {"name typed with blanks", Then(toName, {"  NEW.ZIP", KeyF2}), "The new name's"},
        {"path being edited", Then(toPath, {"C:\\OTHER\\", KeyF2}), "The new path's"},
        {"path typed and left", Then(toPath, {"C:\\OTHER\\", KeyTab, KeyF2}), "The new path's"},
        {"name typed, dropped by Esc", Then(toName, {"NEW.ZIP", KeyEsc}), nullptr},
    };
    for (const Case &c : cases) {
        std::vector<std::uint16_t> keys = c.Keys;
        // The case without a description already ends with Esc, so it gets no PgDn; in the others
        // PgDn stores what F2 found.
        if (c.Description) keys.push_back(KeyPgDn);
        EditorRun run = RunEditor(board, ZipRecord(), keys);
        EXPECT_EQ(run.Beeps(), 0) << c.Name;
        if (c.Description) {
            EXPECT_EQ(run.Rec.Description.Text(), c.Description) << c.Name;
        } else {
            EXPECT_EQ(Bytes(run.Rec), Bytes(ZipRecord())) << c.Name;
        }
    }
}

// Uploads crafted against archive readers, each read by F2 as the editor does
// it: the bell within the bound (3 s) and a margin, the form live afterwards
// (the key typed next goes into the Description), the editor's memory below a
// ceiling well under what any of them makes an unbounded reader take (GBs),
// and nothing written. The ceiling holds the sanitizers' own overhead.
TEST(RecordEditor, F2OnHostileUploadsRingsTheBellWithinTheBounds) {
    constexpr std::uint64_t CeilingKiB = 384 * 1024;
    // The time measured includes starting and ending the scenario and not just the F2, which is
    // what the 2500 ms on top are for: 5.5 seconds in all.
    constexpr auto Bound = std::chrono::milliseconds(3000 + 2500);
    struct Case {
        std::string Name;
        std::function<void(const TestBoard &)> Write;
    };
    std::vector<Case> cases;
    // The lambda is called after this loop has ended, so it keeps its own copy of the kind and not
    // a reference to the sample.
    for (const HostileSample &sample : HostileUploads())
        cases.push_back(
            {sample.Name, [kind = sample.Kind](const TestBoard &b) {
                 ASSERT_TRUE(WriteHostFile(b.Path("FILES/PKZ204G.ZIP"), MakeHostileUpload(kind)));
             }});
    // Opening a FIFO for reading normally waits until somebody opens it for writing, and nobody
    // does here. A reader that opened it like a file would hang and miss the bound.
    cases.push_back({"a FIFO", [](const TestBoard &b) {
                         std::filesystem::create_directories(b.Path("FILES"));
                         ASSERT_EQ(::mkfifo(b.Path("FILES/PKZ204G.ZIP").c_str(), 0666), 0);
                     }});
    for (const Case &c : cases) {
        TestBoard board;
        c.Write(board);
        const auto before = BoardPicture(board);
        const auto start = std::chrono::steady_clock::now();
        // F2 leaves the old text and the cursor at its start, so the "x" typed next lands in front
        // of it. That gives "xThe zip utility" and shows that the form still takes keys.
        EditorRun run = RunEditor(board, ZipRecord(), Keys({KeyF2, "x", KeyPgDn}));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, Bound) << c.Name;
        EXPECT_EQ(run.Beeps(), 1) << c.Name;
        EXPECT_EQ(run.Rec.Description.Text(), "xThe zip utility") << c.Name;
        EXPECT_EQ(run.Command, FormNext) << c.Name;
        // A peak of zero would mean that no reading was found, and it would pass the ceiling below
        // without proving anything.
        EXPECT_GT(run.PeakKiB, 0u) << c.Name;
        EXPECT_LT(run.PeakKiB, CeilingKiB) << c.Name;
        auto after = BoardPicture(board);
        // This file comes from RunEditor and not from the editor, so it is taken out before the
        // board is compared with its state before the run.
        after.erase("/edited.bin");
        EXPECT_EQ(after, before) << c.Name;
    }
}

} // namespace
