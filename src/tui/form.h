// Entry forms on the virtual screen: prompts and fields at fixed screen
// positions, each field bound to a variable of the caller's, edited in place
// by EditForm until a command ends the form. Build with InitForm, then the
// Add* calls in the order of movement; each field takes the colours
// (SetFormColours) and protection (SetProtection) in force when added, and a
// protected field is drawn but never entered. A form that cannot be built (no
// memory, a field off the screen) beeps and ends the program with exit code 1.
//
// A field writes its variable only when the operator changed it and then left
// it, or ended the form with FormNext, FormPrevious or FormDone while in it,
// and the text was accepted; a field left unchanged is neither checked nor
// stored, so its variable keeps every byte. FormQuit drops the field being
// edited; fields left before keep what they stored. A refused text beeps and
// keeps the cursor in the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/short_string.h"

enum : std::uint8_t {
    FormNext = 26,     // PgDn
    FormPrevious = 27, // PgUp
    FormDone = 43,     // Ctrl+Enter, ^K^D, ^K^Q
    FormQuit = 44,     // Esc, Ctrl+Break
};

enum class FieldKind : std::uint8_t { Text, Date, Time, Number };
enum class NumberType : std::uint8_t { Int32, Int16, Byte };

struct FormField {
    FieldKind Kind;
    std::string Prompt;
    int PromptRow, PromptColumn;
    std::string Picture;
    int Row, Column, Width; // screen position of the field's first cell
    std::uint16_t Help;
    bool Protected;
    std::uint8_t PromptAttr, FieldAttr, EditAttr, ControlAttr;

    // Text and date fields: a short string (length byte, then its characters).
    std::uint8_t *Length = nullptr;
    std::uint8_t *Chars = nullptr;
    std::size_t Capacity = 0;
    // Time fields: seconds since midnight, and whether the field was left blank.
    std::int32_t *Seconds = nullptr;
    bool *Blank = nullptr;
    // Number fields: one of the three variables; the range applies to it (and
    // to time fields, in seconds). Equal ends mean no limit but the type's.
    NumberType Type = NumberType::Int32;
    std::int32_t *Int32 = nullptr;
    std::int16_t *Int16 = nullptr;
    std::uint8_t *Byte = nullptr;
    std::int64_t Lowest = 0, Highest = 0;
};

// Gets the number (from 0) of the field being edited and its text as edited,
// trailing blanks cut; true with a new text in text, false to refuse the key.
using FormKeyHandler = std::function<bool(int field, std::string &text)>;

struct FormKey {
    int Key; // a character, or 0x100 | the scan code of an extended key
    FormKeyHandler Handler;
    int Field = -1; // the field the key fills; -1 for the field being edited
};

struct FormRecord {
    std::vector<FormField> Fields;
    std::vector<FormKey> Keys;
};

// An empty form covering the whole screen.
void InitForm(FormRecord &form);
void DisposeForm(FormRecord &form);

// DOS colour numbers, each on black (attribute = colour).
void SetFormColours(int prompt, int field, int editing, int control);
void SetProtection(bool on);

// Positions are screen rows and columns from 1; an empty prompt draws nothing.
// Pictures: "9" a digit or blank; "#" a digit, "-", "." or blank; "," a
// number's thousands separator, shown between two digits; "m" "d" "y" and "h"
// "m" "s" a date's or a time's digits (or blank); any other character a
// literal, shown and skipped by the cursor. An empty picture takes any
// character up to the variable's capacity, and the width counts for it only
// (else it is the picture's): a longer text scrolls inside the cells while it
// is edited, so every character can be seen and kept, and shows its start
// when it is not.
void AddTextField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                  std::string_view picture, int row, int column, int width, std::uint16_t help,
                  std::uint8_t *length, std::uint8_t *chars, std::size_t capacity);
template <std::size_t N>
void AddTextField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                  std::string_view picture, int row, int column, int width, std::uint16_t help,
                  ShortString<N> &text) {
    AddTextField(form, prompt, promptRow, promptColumn, picture, row, column, width, help,
                 &text.Length, text.Chars, N);
}

// Shows the text as it stands; a changed date is accepted blank (stored as
// blanks in the picture's layout) or as a calendar date of 1980..2107 (a
// two-digit year is 19yy), stored zero-filled in the picture's layout.
void AddDateField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                  std::string_view picture, int row, int column, std::uint16_t help,
                  std::uint8_t *length, std::uint8_t *chars, std::size_t capacity);
template <std::size_t N>
void AddDateField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                  std::string_view picture, int row, int column, std::uint16_t help,
                  ShortString<N> &text) {
    AddDateField(form, prompt, promptRow, promptColumn, picture, row, column, help, &text.Length,
                 text.Chars, N);
}

// Shows seconds zero-filled ("hh:mm:ss"), or blanks while blank is set. A
// changed time is accepted blank (blank set, seconds kept) or as hour 0..23,
// minute and second 0..60 within lowest..highest (blank cleared, seconds set).
void AddTimeField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                  std::string_view picture, int row, int column, std::uint16_t help,
                  std::int32_t lowest, std::int32_t highest, std::int32_t &seconds, bool &blank);

// Shown right-aligned in the picture; a value wider than the picture is shown
// whole, running on behind the field. Edited as plain text; a changed field
// must hold a whole number within lowest..highest.
void AddNumberField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                    std::string_view picture, int row, int column, std::uint16_t help,
                    std::int32_t lowest, std::int32_t highest, std::int32_t &value);
void AddNumberField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                    std::string_view picture, int row, int column, std::uint16_t help,
                    std::int16_t lowest, std::int16_t highest, std::int16_t &value);
void AddNumberField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                    std::string_view picture, int row, int column, std::uint16_t help,
                    std::uint8_t lowest, std::uint8_t highest, std::uint8_t &value);

// Binds a keyboard word (a character, or an extended key's scan code in the
// high byte) to handler while this form is edited; it goes before the
// line-editing keys, never before the form's movement and ending keys. The
// handler's new text replaces the edit as if typed (stored on leaving,
// dropped by FormQuit). A text the field cannot take whole (longer than its
// capacity, a character one of its places refuses) is refused with a beep and
// the edit stays as it was; a read-only form refuses the key.
void BindFormKey(FormRecord &form, std::uint16_t key, FormKeyHandler handler);
// The same for a key that fills field (counted from 0) wherever the cursor is:
// the handler still gets the field being edited and its text, and gives the
// new text of field. In field itself it replaces the edit as above; from
// another field the text is held for field, shown in it, and stored when the
// form ends with FormNext, FormPrevious or FormDone (FormQuit drops it), and
// entering field edits the held text. The key is refused with a beep when
// field is protected or not in the form, or cannot take the new text whole.
void BindFormKey(FormRecord &form, std::uint16_t key, int field, FormKeyHandler handler);

// Draws the form and edits it from field startField (counted from 0; the next
// unprotected field if that one is protected) until a command ends it; returns
// FormNext, FormPrevious, FormDone or FormQuit. Read-only: fields can be
// visited but not changed. The screen is left as the form drew it, every field
// showing its variable; the cursor goes back where it was, shown or hidden.
std::uint8_t EditForm(FormRecord &form, int startField, bool readOnly);

// Where an edit stood when a command ended the form: the field being edited
// (counted from 0; -1 when none could be), the cursor's slot in it, the first
// slot shown of a scrolling text, and whether typing inserted.
struct FormPlace {
    int Field = 0;
    std::size_t Cursor = 0;
    std::size_t Scroll = 0;
    bool Insert = true;
};

// EditForm from place and back into it: a form opened again at the place its
// command left (once what the command was to do could not be done) stands as
// the operator left it, the cursor where it was, every text as stored. A
// place's field is entered as EditForm's startField; a cursor or scroll past
// the field's slots goes to its end.
std::uint8_t EditFormAt(FormRecord &form, FormPlace &place, bool readOnly);
