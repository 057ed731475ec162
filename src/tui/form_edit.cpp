// Line editing inside one field (declared in form_field.h).
#include "tui/form_field.h"

namespace {

bool Takes(char takes, std::uint8_t c) {
    bool digit = c >= '0' && c <= '9';
    switch (takes) {
    case '9':
        return digit || c == ' ';
    case '#':
        return digit || c == ' ' || c == '-' || c == '.';
    default:
        return c >= 32;
    }
}

char &SlotChar(FieldEdit &edit, std::size_t slot) {
    return edit.Text[static_cast<std::size_t>(edit.Slots[slot])];
}

// Scrolls a text longer than its cells so that the cursor stays in view.
void FollowCursor(FieldEdit &edit) {
    if (edit.Cells == 0) return;
    if (edit.Cursor < edit.Scroll) edit.Scroll = edit.Cursor;
    std::size_t last = edit.Cursor < edit.Slots.size() ? edit.Cells - 1 : edit.Cells;
    if (edit.Cursor > edit.Scroll + last) edit.Scroll = edit.Cursor - last;
}

} // namespace

bool TypeIntoField(FieldEdit &edit, std::uint8_t c, bool insert) {
    std::size_t count = edit.Slots.size();
    if (edit.Cursor >= count || !Takes(edit.SlotTakes[edit.Cursor], c)) return false;
    if (insert && !edit.FixedLayout) {
        // Only a blank may be pushed out at the end: typing never loses a character.
        if (SlotChar(edit, count - 1) != ' ') return false;
        for (std::size_t k = count - 1; k > edit.Cursor; --k)
            SlotChar(edit, k) = SlotChar(edit, k - 1);
    }
    SlotChar(edit, edit.Cursor) = static_cast<char>(c);
    ++edit.Cursor;
    FollowCursor(edit);
    return true;
}

void DeleteInField(FieldEdit &edit) {
    std::size_t count = edit.Slots.size();
    if (edit.Cursor >= count) return;
    if (edit.FixedLayout) {
        SlotChar(edit, edit.Cursor) = ' ';
        return;
    }
    for (std::size_t k = edit.Cursor; k + 1 < count; ++k)
        SlotChar(edit, k) = SlotChar(edit, k + 1);
    SlotChar(edit, count - 1) = ' ';
}

void BackspaceInField(FieldEdit &edit) {
    if (edit.Cursor == 0) return;
    --edit.Cursor;
    DeleteInField(edit);
    FollowCursor(edit);
}

void CursorLeftInField(FieldEdit &edit) {
    if (edit.Cursor > 0) --edit.Cursor;
    FollowCursor(edit);
}

void CursorRightInField(FieldEdit &edit) {
    if (edit.Cursor < edit.Slots.size()) ++edit.Cursor;
    FollowCursor(edit);
}

void CursorHomeInField(FieldEdit &edit) {
    edit.Cursor = 0;
    FollowCursor(edit);
}

void CursorEndInField(FieldEdit &edit) {
    edit.Cursor = 0;
    for (std::size_t k = edit.Slots.size(); k > 0; --k) {
        if (SlotChar(edit, k - 1) != ' ') {
            edit.Cursor = k;
            break;
        }
    }
    FollowCursor(edit);
}

bool PutTextInField(FieldEdit &edit, const std::string &text) {
    std::size_t count = edit.Slots.size();
    if (text.size() > count) return false;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (!Takes(edit.SlotTakes[k], static_cast<std::uint8_t>(text[k]))) return false;
    for (std::size_t k = 0; k < count; ++k)
        SlotChar(edit, k) = k < text.size() ? text[k] : ' ';
    edit.Cursor = text.size();
    FollowCursor(edit);
    return true;
}

std::string FieldSlotText(const FieldEdit &edit) {
    std::string text;
    for (int i : edit.Slots)
        text += edit.Text[static_cast<std::size_t>(i)];
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int FieldCursorColumn(const FormField &field, const FieldEdit &edit) {
    const int scroll = static_cast<int>(edit.Scroll);
    if (edit.Slots.empty()) return field.Column;
    if (edit.Cursor < edit.Slots.size()) return field.Column + edit.Slots[edit.Cursor] - scroll;
    return field.Column + edit.Slots.back() + 1 - scroll;
}
