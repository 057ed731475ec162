// The text of one form field (form.h), apart from the form's movement: what a
// field shows, the text the operator edits while in it, which cells of that
// text take which characters, the line editing on it, and reading an edited
// text back into the field's variable. Used by form.cpp only.
//
// An edit is a row of cells from the field's first column; its slots are the
// cells the operator types into, in order. A layout with literals between the
// slots (a date, a time) is typed over and never shifted; a free layout (a text
// without picture, a number's text) shifts its slots on insert and delete. The
// cursor is a slot index, or the slot count for "behind the last slot".
// A text without picture has a slot for each character its variable holds; when
// those are more than its cells, the row scrolls so that the cursor stays in
// view (the cell behind the field when it stands behind the last slot).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tui/form.h"

struct FieldEdit {
    std::string Text;       // the cells from the field's first column
    std::string Original;   // Text when the field was entered
    std::vector<int> Slots; // indices into Text, ascending
    // Per slot: 'X' any character, '9' a digit or blank, '#' also "-" and ".".
    std::vector<char> SlotTakes;
    bool FixedLayout = false;
    std::size_t Cursor = 0;
    // A scrolling text: its cells on the screen (0: not scrolling, the whole
    // Text is drawn) and the first slot shown.
    std::size_t Cells = 0;
    std::size_t Scroll = 0;
};

// The field as drawn when it is not being edited.
std::string ShownFieldText(const FormField &field);
// The edit of a field just entered: its shown text (a number's plain text; a
// text without picture whole, to its capacity), the cursor on the first slot.
void StartFieldEdit(const FormField &field, FieldEdit &edit);
// What the field being edited draws from its first column: the scrolled part of
// a scrolling text, otherwise the whole Text.
std::string EditedFieldCells(const FieldEdit &edit);
// On leaving: an unchanged text is accepted and nothing is stored; a changed
// one is checked and, when accepted, stored into the variable. False: refused.
bool StoreFieldEdit(const FormField &field, const FieldEdit &edit);

// Line editing; false when the key is refused (a character the cursor's slot
// does not take, or no room left to insert it).
bool TypeIntoField(FieldEdit &edit, std::uint8_t c, bool insert);
void DeleteInField(FieldEdit &edit);
void BackspaceInField(FieldEdit &edit);
void CursorLeftInField(FieldEdit &edit);
void CursorRightInField(FieldEdit &edit);
void CursorHomeInField(FieldEdit &edit);
void CursorEndInField(FieldEdit &edit); // behind the last slot that is not blank
// The slots filled with text from the first, the rest blank, the cursor behind
// it, as if it had been typed into an emptied field; false, with the edit
// unchanged, when a slot refuses its character or the text has more than the slots.
bool PutTextInField(FieldEdit &edit, const std::string &text);
// The text of the slots, trailing blanks cut.
std::string FieldSlotText(const FieldEdit &edit);
// The screen column of the cursor (the column behind the last slot at the end).
int FieldCursorColumn(const FormField &field, const FieldEdit &edit);
