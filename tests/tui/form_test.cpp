// Entry forms on the virtual screen: layout and colours, line editing, the
// checks of date, time and number fields, movement, the ending commands, and
// what reaches the bound variables (byte for byte).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/scenario.h"
#include "support/screen_finders.h"
#include "support/temp_dir.h"
#include "tui/console.h"
#include "tui/form.h"
#include "tui/keys.h"

namespace {

// The variables one test form is bound to; the child writes them back whole.
// No padding before Command, so the bytes up to it compare whole.
struct FormVars {
    // A ShortString<N> takes N + 1 bytes here, a length byte and N characters. Name, Date and
    // Offline therefore fill bytes 0 to 44.
    ShortString<20> Name;
    ShortString<10> Date;
    ShortString<12> Offline;
    bool TimeBlank;
    std::int16_t Points;
    std::int32_t Time;
    std::int32_t Size;
    std::uint8_t Disk;
    // Command stands last so that a test can compare all bound fields with one memcmp of
    // offsetof(FormVars, Command) bytes. The command differs from run to run, and the struct may
    // end in padding, so both stay out of that comparison.
    std::uint8_t Command;
};
// 21 + 11 + 13 bytes of strings, then 1 + 2 + 4 + 4 + 1 for TimeBlank, Points, Time, Size and Disk
// make 57. A reordered or added field that brings in padding breaks this sum at compile time
// instead of upsetting the memcmp checks.
static_assert(offsetof(FormVars, Command) == 57);

// The fill has to come before Assign. It gives the unused tail a known value, so a store that
// writes more than the length and the new characters shows up in a byte comparison.
template <std::size_t N> void SetText(ShortString<N> &s, const std::string &text) {
    std::memset(s.Chars, 'z', N); // bytes behind the text that must survive
    s.Assign(text);
}

// Two calls give the same bytes, so tests pass one result to RunForm and build a second one as the
// expected value.
FormVars StartVars() {
    FormVars v;
    // Zeroing first settles TimeBlank as false, Command as 0 and the bytes behind Command, which
    // no line below sets.
    std::memset(&v, 0, sizeof v);
    SetText(v.Name, "HELLO");
    SetText(v.Date, " 3/ 5/1980");
    SetText(v.Offline, "[ OFFLINE ]");
    // 3661 seconds is 1 hour, 1 minute and 1 second, so a mix-up of the three parts would go
    // unnoticed on the screen. The tests that type a time use differing parts for that.
    v.Time = 3661;
    v.Points = 5;
    v.Size = 1234567;
    v.Disk = 3;
    return v;
}

// Settings of one RunForm call. The defaults open an editable form once, in field 0, with no
// caller's key bound and no limits on the time.
struct FormOptions {
    int StartField = 0;
    bool ReadOnly = false;
    // Equal ends mean that no range is checked: with 0 and 0 the time 23:59:58 is still accepted.
    // Limits apply once the two differ.
    std::int32_t TimeLowest = 0, TimeHighest = 0;
    // F2 bound: in the Name field it puts brackets round the text, elsewhere it is refused.
    bool BindF2 = false;
    // F3 bound to this field (-1: unbound): from field n with text t it gives
    // "n:t", or Gives when that is set.
    int BindF3To = -1;
    // Empty means "not set", so a test can't use it to make the F3 handler return an empty text.
    std::string Gives{};
    // The form opened once more, at the place its first command left.
    bool Again = false;
};

constexpr std::uint16_t KeyF3 = 0x3D00;

// Result holds the recorded screens, and Vars holds what the child's variables contained after the
// form ended. If the child wrote no file, Vars is filled with 0xEE.
struct FormRun {
    ScenarioResult Result;
    FormVars Vars;
    // The count is taken from the last snapshot and covers the whole run, so a test that expects
    // one beep also rules out a second one later on.
    int Beeps() const { return Result.Last().Beeps; }
    // The cursor while the form waited for key k: the form alone is run, and
    // these tests walk its keys in turn.
    std::pair<int, int> CursorAt(std::size_t k,
                                 std::source_location at = std::source_location::current()) const {
        // Waits are counted from 0, so wait k shows the effect of the k keys before it and not of
        // key k itself. The default for the location is evaluated where CursorAt is called, which
        // passes on the test's own line.
        const ScreenSnapshot &s = ScreenAtKeyWait(Result, k, at);
        // The pair is column, then row, both counted from 1. ScreenSnapshot::Cells is indexed the
        // other way round and from 0, as Cells[row - 1][column - 1].
        return {s.CursorX, s.CursorY};
    }
};

// Fields in order: 0 Name (2,10) width 12; 1 Date (3,10); 2 Time (3,22);
// 3 Offline (7,10), protected, field colour 4; 4 Points (4,30) "###" -1..9999;
// 5 Size (5,10) "###,###,###"; 6 Disk (5,35) "99".
FormRun RunForm(const FormVars &start, const std::vector<std::uint16_t> &keys,
                const FormOptions &options = {}) {
    // The directory must outlive both the child's write and the read below. It is a local of
    // RunForm, so it lasts until the return.
    TempDir dir;
    std::string out = dir / "vars";
    FormRun run;
    // The form runs in a child process, so changes to captured variables would stay there. The
    // recorded screens come back through the ScenarioResult, the bound variables through the file.
    run.Result = RunScenario("", keys, [&] {
        FormVars v;
        // memcpy carries over the bytes behind Command too, which a plain struct copy need not do.
        std::memcpy(&v, &start, sizeof v);
        FormRecord form;
        InitForm(form);
        // The four colours are those of prompts, fields, the field being edited and control
        // characters in it. They appear in the tests as attributes 0x0F, 0x02, 0x0E and 0x01.
        SetFormColours(15, 2, 14, 1);
        AddTextField(form, "Name:", 2, 2, "", 2, 10, 12, 0, v.Name);
        AddDateField(form, "Date:", 3, 2, "mm/dd/yyyy", 3, 10, 0, v.Date);
        AddTimeField(form, "", 3, 22, "hh:mm:ss", 3, 22, 0, options.TimeLowest, options.TimeHighest,
                     v.Time, v.TimeBlank);
        // Colours and protection are settings that apply to the fields added after them. Both are
        // put back below, otherwise Points, Size and Disk would turn out protected and in colour
        // 4.
        SetFormColours(15, 4, 14, 1);
        SetProtection(true);
        AddTextField(form, "Off:", 7, 2, "", 7, 10, 12, 0, v.Offline);
        SetProtection(false);
        SetFormColours(15, 2, 14, 1);
        AddNumberField(form, "Points:", 4, 22, "###", 4, 30, 0, std::int16_t{-1},
                       std::int16_t{9999}, v.Points);
        // Lowest and highest are both 0 here and for Disk, which means no range: Size takes
        // -1234567 and Disk takes 25.
        AddNumberField(form, "Size:", 5, 2, "###,###,###", 5, 10, 0, 0, 0, v.Size);
        AddNumberField(form, "Disk ", 5, 30, "99", 5, 35, 0, std::uint8_t{0}, std::uint8_t{0},
                       v.Disk);
        // Returning false makes the form refuse the key with a beep and leave the text alone.
        // Returning true puts the changed text into the field.
        if (options.BindF2)
            BindFormKey(form, KeyF2, [](int field, std::string &text) {
                if (field != 0) return false;
                text = "[" + text + "]";
                return true;
            });
        // The handler is given the number and text of the field being edited, while its result
        // goes to field BindF3To. Pressed in Points holding 5 with BindF3To 0, it puts "4:5" into
        // Name.
        if (options.BindF3To >= 0)
            BindFormKey(form, KeyF3, options.BindF3To, [&](int field, std::string &text) {
                text = options.Gives.empty() ? std::to_string(field) + ":" + text : options.Gives;
                return true;
            });
        // Both openings draw on the same key list: the first takes keys up to its ending command
        // and the second goes on from there. Only the second command is kept.
        if (options.Again) {
            FormPlace place{options.StartField};
            EditFormAt(form, place, options.ReadOnly);
            v.Command = EditFormAt(form, place, options.ReadOnly);
        } else {
            v.Command = EditForm(form, options.StartField, options.ReadOnly);
        }
        // The variables are written after the form has ended, so the file shows what was stored in
        // them and not an edit still in progress.
        DisposeForm(form);
        std::FILE *f = std::fopen(out.c_str(), "wb");
        if (f) {
            std::fwrite(&v, sizeof v, 1, f);
            std::fclose(f);
        }
    });
    // The pattern is set before the read, so a child that ended early can't pass for one that left
    // the variables zero or unchanged. Command would then read 0xEE, and a file that is too short
    // adds a failure of its own.
    std::memset(&run.Vars, 0xEE, sizeof run.Vars);
    if (std::FILE *f = std::fopen(out.c_str(), "rb")) {
        if (std::fread(&run.Vars, sizeof run.Vars, 1, f) != 1) ADD_FAILURE() << "no variables back";
        std::fclose(f);
    }
    return run;
}

// Takes the case's keys by value, so the table entry keeps its length. Tests rely on that when
// they use c.Keys.size() afterwards to find the wait that follows the case's own keys.
std::vector<std::uint16_t> With(std::vector<std::uint16_t> keys,
                                std::initializer_list<KeyItem> more) {
    std::vector<std::uint16_t> tail = Keys(more);
    keys.insert(keys.end(), tail.begin(), tail.end());
    return keys;
}

// Includes the length byte and the characters behind the text, so it tells apart two strings whose
// Text() is equal.
template <std::size_t N> std::string Bytes(const ShortString<N> &s) {
    return std::string(reinterpret_cast<const char *>(&s), sizeof s);
}

// The low byte is the control character, which is the letter's place in the alphabet: K is the
// eleventh letter, hence 0x0B. The high byte is the scan code of the key.
constexpr std::uint16_t CtrlK = 0x250B, CtrlQ = 0x1011, CtrlD = 0x2004, CtrlR = 0x1312,
                        CtrlC = 0x2E03;

TEST(Form, DrawsPromptsAndFieldsInTheirColours) {
    FormVars v = StartVars();
    // The literal is split because a hex escape takes in all hex digits that follow. "\x01B" would
    // be the single character 0x1B instead of a control byte and a "B".
    SetText(v.Name, "A\x01"
                    "B");
    FormRun run = RunForm(v, Keys({KeyEsc}));
    const ScreenSnapshot &s = ScreenAtKeyWait(run.Result, 0);
    struct Cells {
        int Column, Row;
        const char *Text;
        std::uint8_t Attr;
    };
    // The Name entry starts at column 12 because the two cells before it have different attributes
    // and are checked apart. Its "B" and nine blanks reach column 21, the last of the twelve
    // cells, and so show that the blank part is coloured as well.
    const Cells expected[] = {
        {2, 2, "Name:", 0x0F},         {12, 2, "B         ", 0x0E}, {2, 3, "Date:", 0x0F},
        {10, 3, " 3/ 5/1980", 0x02},   {22, 3, "01:01:01", 0x02},   {22, 4, "Points:", 0x0F},
        {30, 4, "  5", 0x02},          {2, 5, "Size:", 0x0F},       {10, 5, "  1,234,567", 0x02},
        {30, 5, "Disk ", 0x0F},        {35, 5, " 3", 0x02},         {2, 7, "Off:", 0x0F},
        {10, 7, "[ OFFLINE ] ", 0x04},
    };
    for (const Cells &c : expected) {
        EXPECT_TRUE(HasTextAt(s, c.Column, c.Row, c.Text));
        for (int k = 0; c.Text[k]; ++k)
            EXPECT_EQ(AttrAt(s, c.Column + k, c.Row), c.Attr)
                << c.Text << " at column " << c.Column + k;
    }
    // Row 2, column 10 on the screen is Cells[1][9], as the array counts from 0.
    EXPECT_EQ(s.Cells[1][9].Char, 'A');
    EXPECT_EQ(AttrAt(s, 10, 2), 0x0E);
    EXPECT_EQ(s.Cells[1][10].Char, 1); // a control byte, drawn as its glyph
    EXPECT_EQ(AttrAt(s, 11, 2), 0x01);
    EXPECT_TRUE(HasTextAt(s, 1, 1, std::string(80, ' ')));
    EXPECT_TRUE(s.CursorShown);
    EXPECT_EQ(run.CursorAt(0), std::make_pair(10, 2));
    EXPECT_EQ(run.Vars.Command, FormQuit);
    EXPECT_EQ(run.Beeps(), 0);
}

// The expected texts go on past the picture to show where a number ends. One that fits is
// right-aligned, as " -1" in "###". A wider one keeps the left column and runs on to the right:
// 1,234,567,890 has 13 characters against 11 in the picture and fills columns 10 to 22.
TEST(Form, NumbersAreRightAlignedAndWideOnesRunOn) {
    struct Case {
        std::int16_t Points;
        std::int32_t Size;
        std::uint8_t Disk;
        const char *PointsText, *SizeText, *DiskText;
    };
    // The lowest 32-bit value is written as -2147483647 - 1 because 2147483648 itself is too large
    // for an int literal.
    const Case cases[] = {
        {-1, -1234567, 200, " -1  ", " -1,234,567  ", "200 "},
        {12345, 0, 0, "12345 ", "          0 ", " 0 "},
        {999, 1000, 99, "999 ", "      1,000 ", "99 "},
        {0, 1234567890, 9, "  0 ", "1,234,567,890 ", " 9 "},
        {0, -2147483647 - 1, 9, "  0 ", "-2,147,483,648 ", " 9 "},
    };
    for (const Case &c : cases) {
        FormVars v = StartVars();
        v.Points = c.Points;
        v.Size = c.Size;
        v.Disk = c.Disk;
        FormRun run = RunForm(v, Keys({KeyEsc}));
        const ScreenSnapshot &s = ScreenAtKeyWait(run.Result, 0);
        EXPECT_TRUE(HasTextAt(s, 30, 4, c.PointsText)) << c.Points;
        EXPECT_TRUE(HasTextAt(s, 10, 5, c.SizeText)) << c.Size;
        EXPECT_TRUE(HasTextAt(s, 35, 5, c.DiskText)) << int{c.Disk};
        // 12345 starts at column 30 and reaches column 34, which takes the field colour. The other
        // values end earlier, and there the cell keeps the screen's own 0x07.
        EXPECT_EQ(AttrAt(s, 34, 4), c.Points > 999 ? 0x02 : 0x07) << c.Points;
    }
}

TEST(Form, LineEditingInATextField) {
    struct Case {
        std::vector<std::uint16_t> Keys;
        const char *Stored;
        int Beeps;
    };
    // An edit starts in insert mode on the first character, and Ins switches to overwriting and
    // back. Backspace at the start and an unbound F1 do nothing and make no beep. HELLO and
    // fifteen more characters make 20, so the "6" after them is the one refused, at the end of the
    // text too, where overwriting has nothing to replace.
    const Case cases[] = {
        {Keys({"X"}), "XHELLO", 0},
        {Keys({KeyIns, "XY"}), "XYLLO", 0},
        {Keys({KeyIns, KeyIns, "X"}), "XHELLO", 0},
        {Keys({KeyEnd, "!"}), "HELLO!", 0},
        {Keys({KeyEnd, KeyBackspace}), "HELL", 0},
        {Keys({KeyDel}), "ELLO", 0},
        {Keys({KeyRight, KeyRight, KeyDel}), "HELO", 0},
        {Keys({KeyRight, KeyLeft, KeyBackspace, "J"}), "JHELLO", 0},
        {Keys({KeyEnd, KeyHome, "A"}), "AHELLO", 0},
        {Keys({KeyF1, "\xE9"}), "\xE9HELLO", 0},
        // The variable holds 20: typing past that is refused, whatever the cells.
        {Keys({"123456789012345", "6"}), "123456789012345HELLO", 1},
        {Keys({KeyIns, KeyEnd, "123456789012345", "6"}), "HELLO123456789012345", 1},
        {Keys({"X", KeyBackspace}), "HELLO", 0},
    };
    for (const Case &c : cases) {
        // Tab leaves the field and so stores the edit. The Esc after it only closes the form,
        // since by then Date is the field being edited.
        FormRun run = RunForm(StartVars(), With(c.Keys, {KeyTab, KeyEsc}));
        EXPECT_EQ(run.Vars.Name.Text(), c.Stored);
        EXPECT_EQ(run.Beeps(), c.Beeps) << c.Stored;
        // The wait after the case's keys and the Tab is number size + 1. A cursor at the start of
        // Date shows that Name was accepted.
        EXPECT_EQ(run.CursorAt(c.Keys.size() + 1), std::make_pair(10, 3)) << c.Stored;
    }
}

TEST(Form, ATextLongerThanItsCellsScrollsInsideThem) {
    FormVars v = StartVars();
    SetText(v.Name, "ABCDEFGHIJKLMNOPQRST"); // 20 in 12 cells, columns 10..21
    // The keys count from 0: End is key 0, Shift-Tab key 6, the twelve Rights are keys 7 to 18 and
    // PgDn is key 19. The Key numbers in the table below depend on this order.
    FormRun run = RunForm(
        v, Keys({KeyEnd,   "Z",      KeyBackspace, KeyHome,  "X",      KeyTab,   KeyShiftTab,
                 KeyRight, KeyRight, KeyRight,     KeyRight, KeyRight, KeyRight, KeyRight,
                 KeyRight, KeyRight, KeyRight,     KeyRight, KeyRight, KeyPgDn}));
    struct Shown {
        std::size_t Key; // the screen while the form waited for this key
        const char *Cells;
        int CursorColumn;
        std::uint8_t Attr;
    };
    // The cursor column is 10 plus the position in the text minus the characters scrolled off.
    // After End that is 10 + 20 - 8 = 22, just behind the field. Eleven Rights reach column 21
    // without scrolling, and the twelfth scrolls by one, so the cursor stays at 21 while the "X"
    // disappears.
    const Shown shown[] = {
        {0, "ABCDEFGHIJKL", 10, 0x0E},
        {1, "IJKLMNOPQRST", 22, 0x0E}, // End: the cursor behind the last character
        {2, "IJKLMNOPQRST", 22, 0x0E}, // "Z" past the capacity: refused
        {3, "IJKLMNOPQRS ", 21, 0x0E},
        {4, "ABCDEFGHIJKL", 10, 0x0E},
        {5, "XABCDEFGHIJK", 11, 0x0E},
        {6, "XABCDEFGHIJK", 22, 0x02}, // left: its start again
        {18, "XABCDEFGHIJK", 21, 0x0E},
        {19, "ABCDEFGHIJKL", 21, 0x0E}, // the thirteenth slot
    };
    for (const Shown &c : shown) {
        const ScreenSnapshot &s = ScreenAtKeyWait(run.Result, c.Key);
        EXPECT_TRUE(HasTextAt(s, 10, 2, c.Cells)) << "key " << c.Key;
        EXPECT_EQ(AttrAt(s, 10, 2), c.Attr) << "key " << c.Key;
        EXPECT_EQ(AttrAt(s, 21, 2), c.Attr) << "key " << c.Key;
        // The field keeps its twelve cells: the one behind it is not drawn.
        EXPECT_EQ(s.Cells[1][21].Char, ' ') << "key " << c.Key;
        EXPECT_EQ(AttrAt(s, 22, 2), 0x07) << "key " << c.Key;
        // At key 6 the field is shown in its ordinary colour because the cursor has moved to Date,
        // so that position is checked after the loop.
        if (c.Attr == 0x0E) {
            EXPECT_EQ(run.CursorAt(c.Key), std::make_pair(c.CursorColumn, 2)) << "key " << c.Key;
        }
    }
    EXPECT_EQ(run.CursorAt(6), std::make_pair(10, 3));
    EXPECT_EQ(run.Beeps(), 1);
    // Backspace took the T, which made room for the X at the front. The text is again 20
    // characters long.
    EXPECT_EQ(run.Vars.Name.Text(), "XABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(run.Vars.Command, FormNext);
}

// Opened again at the place PgDn left, the form stands as it stood at the
// PgDn, cell for cell, its cursor too, a scrolled text and overwriting kept.
TEST(Form, OpenedAgainAtItsPlaceTheFormStandsAsTheOperatorLeftIt) {
    FormVars v = StartVars();
    SetText(v.Name, "ABCDEFGHIJKLMNOPQRST");
    // End and two Lefts put the cursor on the S, and Ins makes the Y replace it. Key 5 is the
    // first PgDn, so wait 5 is the last screen of the first opening and wait 6 the first screen of
    // the second.
    FormRun run = RunForm(v, Keys({KeyEnd, KeyLeft, KeyLeft, KeyIns, "Y", KeyPgDn, "Z", KeyPgDn}),
                          FormOptions{.Again = true});
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 5), 10, 2, "IJKLMNOPQRYT"));
    EXPECT_EQ(run.CursorAt(5), std::make_pair(21, 2));
    EXPECT_TRUE(SameScreen(ScreenAtKeyWait(run.Result, 6), ScreenAtKeyWait(run.Result, 5)));
    // The Z replaces the T. In insert mode it would have been refused with a beep, as the text
    // already holds 20 characters, so this result shows that overwriting was carried over.
    EXPECT_EQ(run.Vars.Name.Text(), "ABCDEFGHIJKLMNOPQRYZ");
    EXPECT_EQ(run.Beeps(), 0);
    EXPECT_EQ(run.Vars.Command, FormNext);
}

TEST(Form, ACallersKeySetsTheTextOfTheFieldBeingEdited) {
    FormOptions bound;
    bound.BindF2 = true;
    // Shown as if typed, stored on leaving.
    FormRun once = RunForm(StartVars(), Keys({KeyF2, KeyPgDn}), bound);
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(once.Result, 1), 10, 2, "[HELLO]     "));
    // The cursor goes behind the new text: 10 plus the seven characters of "[HELLO]" is 17.
    EXPECT_EQ(once.CursorAt(1), std::make_pair(17, 2));
    EXPECT_EQ(once.Vars.Name.Text(), "[HELLO]");
    EXPECT_EQ(once.Beeps(), 0);
    // A text longer than the variable holds is refused and the edit stays.
    std::vector<std::uint16_t> eight(8, KeyF2);
    FormRun full = RunForm(StartVars(), With(eight, {KeyPgDn}), bound);
    EXPECT_EQ(full.Beeps(), 1);
    // Wait 7 comes after seven presses. Eight of the 19 characters are scrolled off, the seven
    // brackets and the H, and the cursor stands at 10 + 19 - 8 = 21.
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(full.Result, 7), 10, 2, "ELLO]]]]]]] "));
    EXPECT_EQ(full.CursorAt(7), std::make_pair(21, 2));
    EXPECT_EQ(full.Vars.Name.Text(), "[[[[[[[HELLO]]]]]]]");
    // Esc drops it like typing; a field whose handler says no, and a read-only
    // form, refuse the key.
    FormRun dropped = RunForm(StartVars(), Keys({KeyF2, KeyEsc}), bound);
    FormRun otherField = RunForm(StartVars(), Keys({KeyTab, KeyF2, KeyPgDn}), bound);
    // The same options object is changed here, so the runs that need an editable form have to come
    // before this line.
    bound.ReadOnly = true;
    FormRun readOnly = RunForm(StartVars(), Keys({KeyF2, KeyPgDn}), bound);
    FormVars start = StartVars();
    // Only the beeps tell the three runs apart: a handler that agreed makes none, while a
    // handler's no and a read-only form make one each.
    for (const FormRun *run : {&dropped, &otherField, &readOnly})
        EXPECT_EQ(std::memcmp(&run->Vars, &start, offsetof(FormVars, Command)), 0);
    EXPECT_EQ(dropped.Beeps(), 0);
    EXPECT_EQ(otherField.Beeps(), 1);
    EXPECT_EQ(readOnly.Beeps(), 1);
    // Unbound, the key does nothing.
    FormRun unbound = RunForm(StartVars(), Keys({KeyF2, KeyPgDn}));
    EXPECT_EQ(unbound.Vars.Name.Text(), "HELLO");
    EXPECT_EQ(unbound.Beeps(), 0);
}

TEST(Form, AKeyBoundToAFieldFillsItFromAnotherFieldOnlyWhenTheFormEnds) {
    FormOptions fill;
    fill.BindF3To = 0;
    fill.StartField = 4;
    // From Points: Name shows the text in its own colour, the cursor stays.
    FormRun stored = RunForm(StartVars(), Keys({KeyF3, KeyPgDn}), fill);
    const ScreenSnapshot &shown = ScreenAtKeyWait(stored.Result, 1);
    EXPECT_TRUE(HasTextAt(shown, 10, 2, "4:5         "));
    EXPECT_EQ(AttrAt(shown, 10, 2), 0x02);
    EXPECT_EQ(stored.CursorAt(1), std::make_pair(30, 4));
    FormVars expected = StartVars();
    // Assign replaces the length and three characters, so the "LO" of HELLO and the filling behind
    // it remain. The comparison below therefore also checks that storing a held text leaves those
    // bytes alone.
    expected.Name.Assign("4:5");
    EXPECT_EQ(std::memcmp(&stored.Vars, &expected, offsetof(FormVars, Command)), 0);
    EXPECT_EQ(stored.Beeps(), 0);
    // Esc drops it, though the cursor never was in the field.
    FormRun dropped = RunForm(StartVars(), Keys({"7", KeyTab, KeyF3, KeyEsc}), fill);
    EXPECT_EQ(Bytes(dropped.Vars.Name), Bytes(StartVars().Name));
    EXPECT_EQ(dropped.Vars.Points, 75);
    // Entering the field edits the text it was given.
    FormRun entered = RunForm(StartVars(), Keys({KeyF3, KeyCtrlPgUp, "X", KeyPgDn}), fill);
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(entered.Result, 2), 10, 2, "4:5 "));
    EXPECT_EQ(entered.CursorAt(2), std::make_pair(10, 2));
    EXPECT_EQ(entered.Vars.Name.Text(), "X4:5");
    // In the field itself it is the same as an unbound caller's key.
    fill.StartField = 0;
    FormRun inField = RunForm(StartVars(), Keys({KeyF3, KeyPgDn}), fill);
    EXPECT_EQ(inField.CursorAt(1), std::make_pair(17, 2));
    EXPECT_EQ(inField.Vars.Name.Text(), "0:HELLO");
    // A held text the field refuses when the form ends: a beep, the cursor in
    // it, the form still open.
    FormOptions date;
    // Eight digits fill the slots of the date, so the text is taken when F3 is pressed. Month 99
    // is found out only when PgDn checks the held text, and Esc is then needed to close the form.
    date.BindF3To = 1;
    date.Gives = "99999999";
    FormRun refused = RunForm(StartVars(), Keys({KeyF3, KeyPgDn, KeyEsc}), date);
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(refused.Result, 2), 10, 3, "99/99/9999"));
    EXPECT_EQ(refused.CursorAt(2), std::make_pair(10, 3));
    EXPECT_EQ(refused.Beeps(), 1);
    EXPECT_EQ(refused.Vars.Command, FormQuit);
    EXPECT_EQ(Bytes(refused.Vars.Date), Bytes(StartVars().Date));
    // A protected field, one not in the form, a text it cannot take and a
    // read-only form refuse the key.
    struct Refusal {
        int Field;
        const char *Gives;
        bool ReadOnly;
    };
    // The form's fields are 0 to 6, so 9 names none. "1/2/1999" brings its own slashes, which the
    // date slots do not take. Each of these is refused at the F3, so nothing is held and the PgDn
    // that follows ends the form without another beep.
    for (const Refusal &r : {Refusal{3, "", false}, Refusal{9, "", false},
                             Refusal{1, "1/2/1999", false}, Refusal{0, "", true}}) {
        FormOptions o;
        o.BindF3To = r.Field;
        o.Gives = r.Gives;
        o.ReadOnly = r.ReadOnly;
        o.StartField = 4;
        FormRun run = RunForm(StartVars(), Keys({KeyF3, KeyPgDn}), o);
        EXPECT_EQ(run.Beeps(), 1) << r.Field;
        FormVars start = StartVars();
        EXPECT_EQ(std::memcmp(&run.Vars, &start, offsetof(FormVars, Command)), 0) << r.Field;
    }
}

TEST(Form, TextIsStoredTrimmedAndOnlyWhenChanged) {
    FormVars v = StartVars();
    // Blanks around a new text are dropped; the bytes behind it stay.
    FormRun trimmed =
        RunForm(v, Keys({KeyDel, KeyDel, KeyDel, KeyDel, KeyDel, "  AB  ", KeyTab, KeyEsc}));
    // The expected bytes are set one by one: length 2, then A and B. The third character is still
    // the first L of HELLO, so a store that cleared or padded the rest would fail.
    ShortString<20> expected = v.Name;
    expected.Length = 2;
    expected.Chars[0] = 'A';
    expected.Chars[1] = 'B';
    EXPECT_EQ(Bytes(trimmed.Vars.Name), Bytes(expected));
    // Typing and taking it back leaves the field unchanged: every byte as it was.
    FormRun untouched = RunForm(v, Keys({"XY", KeyBackspace, KeyBackspace, KeyTab, KeyPgDn}));
    EXPECT_EQ(Bytes(untouched.Vars.Name), Bytes(v.Name));
    EXPECT_EQ(std::memcmp(&untouched.Vars, &v, offsetof(FormVars, Command)), 0);
}

TEST(Form, EndingCommands) {
    struct Case {
        std::vector<std::uint16_t> Keys;
        std::uint8_t Command;
    };
    // Ctrl-K is the first half of a two-key command. The second key counts with or without Ctrl
    // and in either case, as CtrlD, "d" and "Q" show.
    const Case cases[] = {
        {{KeyPgDn}, FormNext},
        {{KeyPgUp}, FormPrevious},
        {{KeyCtrlEnter}, FormDone},
        {{CtrlK, CtrlD}, FormDone},
        {{CtrlK, CharKeyWord('d')}, FormDone},
        {{CtrlK, CharKeyWord('Q')}, FormDone},
        {{KeyEsc}, FormQuit},
        {{KeyCtrlBreak}, FormQuit},
    };
    for (const Case &c : cases) {
        FormRun run = RunForm(StartVars(), c.Keys);
        EXPECT_EQ(run.Vars.Command, c.Command) << c.Keys[0];
        EXPECT_EQ(run.Result.ExitCode, ScenarioReturned);
        // The first key of a pair is waited for separately from the second, so a command of two
        // keys gives two waits. A smaller count would mean that the form ended before the list was
        // used up.
        EXPECT_EQ(KeyWaits(run.Result), c.Keys.size()); // every key taken, then the end
    }
}

TEST(Form, NextPreviousAndDoneStoreTheFieldBeingEditedQuitDropsIt) {
    for (std::uint16_t end : {KeyPgDn, KeyPgUp, KeyCtrlEnter}) {
        FormRun run = RunForm(StartVars(), Keys({"X", end}));
        EXPECT_EQ(run.Vars.Name.Text(), "XHELLO") << end;
    }
    // Esc drops the edit of the field it came in, not of a field left before.
    FormRun quit = RunForm(StartVars(), Keys({"X", KeyTab, "0", KeyEsc}));
    EXPECT_EQ(quit.Vars.Name.Text(), "XHELLO");
    EXPECT_EQ(Bytes(quit.Vars.Date), Bytes(StartVars().Date));
    EXPECT_EQ(quit.Vars.Command, FormQuit);
    // A refused field keeps the form open.
    FormRun refused = RunForm(StartVars(), Keys({KeyTab, "13", KeyPgDn, KeyEsc}));
    EXPECT_EQ(refused.Beeps(), 1);
    EXPECT_EQ(refused.Vars.Command, FormQuit);
    EXPECT_EQ(Bytes(refused.Vars.Date), Bytes(StartVars().Date));
}

TEST(Form, Movement) {
    struct Case {
        std::vector<std::uint16_t> Keys;
        int Column, Row;
    };
    // Down and Up go to the nearest row with an unprotected field and pick the closest column
    // there. From Points at column 30, Disk at 35 is 5 away and Size at 10 is 20 away, so Disk is
    // taken. End puts the cursor behind the text: 10 + 5 = 15 in Name and 10 + 10 = 20 in Date.
    const Case cases[] = {
        {{KeyTab}, 10, 3},
        {{KeyEnter, KeyEnter}, 22, 3},
        {{KeyTab, KeyTab, KeyTab}, 30, 4}, // the protected field is skipped
        {{KeyTab, KeyShiftTab}, 10, 2},
        {{KeyShiftTab}, 10, 2}, // no wrapping back
        {{KeyCtrlPgDn}, 35, 5},
        {{KeyCtrlPgDn, KeyTab}, 35, 5}, // no wrapping forward
        {{KeyCtrlPgDn, KeyShiftTab, KeyShiftTab, KeyShiftTab}, 22, 3},
        {{KeyCtrlPgDn, KeyCtrlPgUp}, 10, 2},
        {{CtrlQ, CtrlC}, 35, 5},
        {{CtrlQ, CtrlC, CtrlQ, CharKeyWord('r')}, 10, 2},
        {{CtrlQ, CtrlC, CtrlQ, CtrlR}, 10, 2},
        {{KeyDown}, 10, 3},
        {{KeyDown, KeyDown}, 30, 4},
        {{KeyDown, KeyDown, KeyDown}, 35, 5},          // nearest in column on the next row
        {{KeyDown, KeyDown, KeyDown, KeyDown}, 35, 5}, // below: the protected field only
        {{KeyUp}, 10, 2},
        {{KeyCtrlPgDn, KeyUp}, 30, 4},
        {{KeyTab, KeyTab, KeyUp}, 10, 2},
        {{KeyEnd}, 15, 2},
        {{KeyTab, KeyRight, KeyRight}, 13, 3}, // the "/" is skipped
        {{KeyTab, KeyEnd}, 20, 3},
    };
    for (const Case &c : cases) {
        FormRun run = RunForm(StartVars(), With(c.Keys, {KeyEsc}));
        EXPECT_EQ(run.CursorAt(c.Keys.size()), std::make_pair(c.Column, c.Row))
            << "case ending at " << c.Column << "," << c.Row;
        // A move that has nowhere to go leaves the cursor where it is and is not treated as a
        // refusal.
        EXPECT_EQ(run.Beeps(), 0);
    }
}

TEST(Form, StartsInTheGivenFieldOrTheNextUnprotectedOne) {
    for (int start : {3, 4}) {
        FormOptions options;
        options.StartField = start;
        FormRun run = RunForm(StartVars(), Keys({KeyEsc}), options);
        EXPECT_EQ(run.CursorAt(0), std::make_pair(30, 4)) << start;
        // Column 32 is the last of the three cells of Points. The edit colour there shows that the
        // field is open for editing and not just under the cursor.
        EXPECT_EQ(AttrAt(ScreenAtKeyWait(run.Result, 0), 32, 4), 0x0E) << start;
    }
}

TEST(Form, DatesAreCheckedAndStoredZeroFilled) {
    struct Case {
        const char *Typed;
        const char *Stored; // nullptr: refused
        int Beeps = 0;
    };
    // Typed digits replace the places from the left, so "0" alone turns " 3/ 5/1980" into "03/
    // 5/1980", and storing fills the other blank. Years from 1980 to 2107 pass. "0102  05" means
    // 1905 and fails for that reason, while "0102  85" passes as 1985. A date left all blank is
    // accepted and keeps just its slashes.
    const Case cases[] = {
        {"0", "03/05/1980"},
        {"12311999", "12/31/1999"},
        {"02292004", "02/29/2004"},
        {"12312107", "12/31/2107"},
        {"0102  85", "01/02/1985"}, // two year digits: 19yy
        {"1 2 1990", "01/02/1990"}, // blanks skipped
        {"        ", "  /  /    "},
        {"a", " 3/ 5/1980", 1}, // not a digit: refused as typed; the
                                // field is unchanged
        {"02292001", nullptr},
        {"13011990", nullptr},
        {"00011990", nullptr},
        {"04311990", nullptr},
        {"01011979", nullptr},
        {"01012108", nullptr},
        {"0102  05", nullptr},
        {"  011990", nullptr}, // no month
    };
    for (const Case &c : cases) {
        FormOptions options;
        options.StartField = 1;
        // Each typed character is one key, so wait typed + 1 is the one after the Tab.
        std::size_t typed = std::strlen(c.Typed);
        FormRun run = RunForm(StartVars(), Keys({c.Typed, KeyTab, KeyEsc}), options);
        if (c.Stored) {
            EXPECT_EQ(run.Vars.Date.Text(), c.Stored) << c.Typed;
            EXPECT_EQ(run.Beeps(), c.Beeps) << c.Typed;
            EXPECT_EQ(run.CursorAt(typed + 1), std::make_pair(22, 3)) << c.Typed;
            EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, typed + 1), 10, 3, c.Stored));
        } else {
            EXPECT_EQ(Bytes(run.Vars.Date), Bytes(StartVars().Date)) << c.Typed;
            EXPECT_EQ(run.Beeps(), 1) << c.Typed;
            EXPECT_EQ(run.CursorAt(typed + 1).second, 3) << c.Typed;
            // Time is on the same row as Date and starts at column 22, so the row alone would not
            // show that the cursor stayed in Date.
            EXPECT_LT(run.CursorAt(typed + 1).first, 22) << c.Typed;
        }
    }
}

TEST(Form, AnUnchangedDateStaysBlankFilled) {
    FormOptions options;
    options.StartField = 1;
    // The field is entered, walked in and left twice without typing. Storing it anyway would have
    // turned the blanks into zeros, as for a changed date.
    FormRun run = RunForm(StartVars(), Keys({KeyRight, KeyTab, KeyShiftTab, KeyPgDn}), options);
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 2), 10, 3, " 3/ 5/1980"));
    EXPECT_EQ(Bytes(run.Vars.Date), Bytes(StartVars().Date));
    EXPECT_EQ(run.Vars.Command, FormNext);
}

TEST(Form, TimesAreCheckedAndABlankTimeIsFlagged) {
    struct Case {
        const char *Typed;
        std::int32_t Seconds; // -1: refused
        bool Blank = false;
    };
    // Minutes and seconds may each be 60 as long as the time stays below 24 hours: "000060" is 60
    // and "006000" is 3600, but "235960" comes to 86400 and is refused. An all-blank time sets the
    // flag and leaves the old 3661 in the variable, while a blank part, as in "12  00", is
    // refused.
    const Case cases[] = {
        {"235958", 86398}, {"000000", 0},          {"000060", 60}, {"006000", 3600},
        {"1 2 3 ", 3723},  {"      ", 3661, true}, {"240000", -1}, {"006100", -1},
        {"000061", -1},    {"12  00", -1},         {"235960", -1}, {"236000", -1},
    };
    for (const Case &c : cases) {
        FormOptions options;
        options.StartField = 2;
        FormRun run = RunForm(StartVars(), Keys({c.Typed, KeyTab, KeyEsc}), options);
        if (c.Seconds >= 0) {
            EXPECT_EQ(run.Vars.Time, c.Seconds) << c.Typed;
            EXPECT_EQ(run.Vars.TimeBlank, c.Blank) << c.Typed;
            EXPECT_EQ(run.Beeps(), 0) << c.Typed;
        } else {
            EXPECT_EQ(run.Vars.Time, 3661) << c.Typed;
            EXPECT_EQ(run.Beeps(), 1) << c.Typed;
            // Wait 7 follows six characters and the Tab. An accepted time would have moved the
            // cursor to Points on row 4, so row 3 is enough to show the refusal.
            EXPECT_EQ(run.CursorAt(7).second, 3) << c.Typed;
        }
    }
    FormOptions options;
    options.StartField = 2;
    FormRun blank = RunForm(StartVars(), Keys({"      ", KeyTab, KeyEsc}), options);
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(blank.Result, 7), 22, 3, "  :  :  "));
    EXPECT_EQ(AttrAt(ScreenAtKeyWait(blank.Result, 7), 22, 3), 0x02);
}

TEST(Form, ATimeRangeIsCheckedWhenItsEndsDiffer) {
    FormOptions options;
    options.StartField = 2;
    options.TimeLowest = 3600;
    options.TimeHighest = 7200;
    // "005959" is 3599 seconds, one below the lowest. "020000" below is exactly 7200, which shows
    // that the upper end itself is allowed.
    FormRun low = RunForm(StartVars(), Keys({"005959", KeyTab, KeyEsc}), options);
    EXPECT_EQ(low.Beeps(), 1);
    EXPECT_EQ(low.Vars.Time, 3661);
    FormRun high = RunForm(StartVars(), Keys({"020000", KeyTab, KeyEsc}), options);
    EXPECT_EQ(high.Vars.Time, 7200);
    EXPECT_EQ(high.Beeps(), 0);
}

TEST(Form, NumbersAreCheckedAgainstTheirRanges) {
    struct Case {
        int Field;
        std::vector<std::uint16_t> Keys;
        std::int64_t Stored; // what the field's variable holds afterwards
        int Beeps;
    };
    // A number is edited in insert mode, so "1" before the 5 gives 15 and "-" before 1234567 gives
    // its negative. "###" takes a point or a misplaced minus while typing and refuses the number
    // on leaving, whereas "99" refuses the minus at once.
    const Case cases[] = {
        {4, Keys({KeyDel, "-1"}), -1, 0},
        {4, Keys({KeyDel, "-2"}), 5, 1},
        {4, Keys({KeyDel, "999"}), 999, 0},
        {4, Keys({"1"}), 15, 0},
        {4, Keys({KeyDel, " 7"}), 7, 0},
        {4, Keys({KeyDel}), 5, 1}, // blank is not a number
        {4, Keys({KeyDel, "1.5"}), 5, 1},
        {4, Keys({KeyDel, "1-"}), 5, 1},
        {5, Keys({KeyEnd, "8"}), 12345678, 0},
        {5, Keys({"-"}), -1234567, 0},
        {6, Keys({KeyDel, "25"}), 25, 0},
        {6, Keys({KeyDel, "255"}), 25, 1}, // no room for a third digit
        {6, Keys({KeyDel, "-"}), 3, 2},    // "-" is no digit of "99"; then blank
    };
    for (const Case &c : cases) {
        FormOptions options;
        options.StartField = c.Field;
        // An accepted number ends the form at PgDn and the Esc goes unused. After a refusal the
        // form is still open, and Esc closes it with the old value kept.
        FormRun run = RunForm(StartVars(), With(c.Keys, {KeyPgDn, KeyEsc}), options);
        // The three variables differ in width and sign, and std::int64_t holds each of them
        // without loss.
        std::int64_t stored = c.Field == 4   ? run.Vars.Points
                              : c.Field == 5 ? run.Vars.Size
                                             : run.Vars.Disk;
        EXPECT_EQ(stored, c.Stored) << "field " << c.Field << ", " << c.Stored;
        EXPECT_EQ(run.Beeps(), c.Beeps) << "field " << c.Field << ", " << c.Stored;
    }
}

TEST(Form, ARefusedNumberKeepsTheCursorInItsField) {
    FormOptions options;
    options.StartField = 4;
    // Key 3 is the Tab that is refused, so wait 4 shows the cursor still behind "-2", at 30 + 2 =
    // 32. Backspace and "1" mend the text to -1, the lowest value allowed, and the second Tab goes
    // through.
    FormRun run = RunForm(StartVars(),
                          Keys({KeyDel, "-2", KeyTab, KeyBackspace, "1", KeyTab, KeyEsc}), options);
    EXPECT_EQ(run.CursorAt(4), std::make_pair(32, 4));
    EXPECT_EQ(AttrAt(ScreenAtKeyWait(run.Result, 4), 30, 4), 0x0E);
    EXPECT_EQ(run.CursorAt(7), std::make_pair(10, 5));
    EXPECT_EQ(run.Vars.Points, -1);
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 7), 30, 4, " -1"));
    EXPECT_EQ(run.Beeps(), 1);
}

TEST(Form, ANumberIsEditedAsItsPlainText) {
    FormOptions options;
    options.StartField = 5;
    FormRun run = RunForm(StartVars(), Keys({KeyEnd, "8", KeyTab, KeyEsc}), options);
    // While edited, the number stands at the left without its commas, and End puts the cursor at
    // 10 + 7 = 17. Leaving the field brings back the alignment and commas of the picture, as wait
    // 3 shows.
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 0), 10, 5, "1234567    "));
    EXPECT_EQ(AttrAt(ScreenAtKeyWait(run.Result, 0), 20, 5), 0x0E);
    EXPECT_EQ(run.CursorAt(1), std::make_pair(17, 5));
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(run.Result, 3), 10, 5, " 12,345,678"));
}

TEST(Form, AWideStoredNumberIsKeptUnlessTypedInto) {
    FormVars v = StartVars();
    v.Points = 12345;
    v.Disk = 200;
    FormOptions options;
    options.StartField = 4;
    // The keys go from Points through Size to Disk and back. Neither 12345, above the highest
    // 9999, nor 200, too wide for "99", is checked on leaving, as neither text was changed.
    FormRun kept =
        RunForm(v, Keys({KeyRight, KeyTab, KeyTab, KeyShiftTab, KeyShiftTab, KeyPgDn}), options);
    // The edited field grows to five cells for this value, so columns 33 and 34 belong to it and
    // carry the edit colour.
    EXPECT_TRUE(HasTextAt(ScreenAtKeyWait(kept.Result, 0), 30, 4, "12345"));
    EXPECT_EQ(AttrAt(ScreenAtKeyWait(kept.Result, 0), 34, 4), 0x0E);
    EXPECT_EQ(kept.Vars.Points, 12345);
    EXPECT_EQ(kept.Vars.Disk, 200);
    EXPECT_EQ(kept.Vars.Command, FormNext);
    EXPECT_EQ(kept.Beeps(), 0);
    // Typed into, it must fit the range like any other.
    FormRun typed = RunForm(v, Keys({KeyEnd, KeyBackspace, KeyTab, KeyPgDn}), options);
    EXPECT_EQ(typed.Vars.Points, 1234);
    FormRun refused = RunForm(v, Keys({KeyEnd, "0", KeyBackspace, "9", KeyPgDn, KeyEsc}), options);
    EXPECT_EQ(refused.Vars.Points, 12345);
    EXPECT_EQ(refused.Beeps(), 2); // no room for a sixth digit; 12349 out of range
}

TEST(Form, ReadOnlyVisitsButNeverChanges) {
    FormOptions options;
    options.ReadOnly = true;
    FormRun run =
        RunForm(StartVars(), Keys({"X", KeyDel, KeyBackspace, KeyTab, "1", KeyPgDn}), options);
    // The X, Del, Backspace and "1" beep once each. Tab and PgDn are still obeyed, so a read-only
    // form can be walked through and left as usual.
    EXPECT_EQ(run.Beeps(), 4);
    EXPECT_EQ(run.CursorAt(4), std::make_pair(10, 3));
    FormVars start = StartVars();
    EXPECT_EQ(std::memcmp(&run.Vars, &start, offsetof(FormVars, Command)), 0);
    EXPECT_EQ(run.Vars.Command, FormNext);
}

TEST(Form, AFieldOffTheScreenEndsTheProgramWithABeep) {
    ShortString<20> text{};
    ScenarioResult r = RunScenario("", Keys({KeyEsc}), [&] {
        FormRecord form;
        InitForm(form);
        // Twelve cells from column 75 would reach column 86 on a screen 80 wide.
        AddTextField(form, "Name:", 2, 2, "", 2, 75, 12, 0, text);
        EditForm(form, 0, false);
    });
    // The child ends with exit code 1 instead of returning from the scenario, so the Esc in the
    // key list is left untouched.
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Last().Kind, SnapshotProgramEnd);
    EXPECT_EQ(r.Last().Beeps, 1);
    EXPECT_EQ(KeyWaits(r), 0u); // no key was waited for
}

} // namespace
