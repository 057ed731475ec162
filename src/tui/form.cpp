/*
 * Builds data-entry forms and runs them on the console's cell grid. The Add calls append fields
 * bound to the caller's variables, and a field that does not fit the screen ends the program.
 * EditFormAt then loops: it draws the form, reads a key, and moves, edits, calls a bound handler
 * or ends. The text being edited lives in one FieldEdit and is stored when the field is left;
 * texts that bound keys give to other fields wait in a held list until those fields are entered or
 * the form ends.
 */
#include "tui/form.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "tui/console.h"
#include "tui/form_field.h"
#include "tui/keys.h"
#include "tui/terminal.h"

namespace {

// Colours for fields still to be added: NewField copies them into the field, so a later change
// leaves existing fields as they are.
struct FormColours {
    std::uint8_t Prompt = 0x07, Field = 0x07, Editing = 0x0F, Control = 0x04;
};

FormColours Colours;
// Protection given to fields added from now on; fields already in a form keep theirs.
bool ProtectNew = false;

[[noreturn]] void FailBuilding() {
    Beep();
    EndProgram(1);
}

// The last cell counts as part of the width: 10 cells from column 71 end at 71 + 10 - 1 = 80 and
// fit, from column 72 they do not.
bool OnScreen(int row, int column, int width) {
    return row >= 1 && row <= ScreenHeight && column >= 1 && width >= 1 &&
           column + width - 1 <= ScreenWidth;
}

// Places are checked before anything is appended, so the drawing code can index the grid by a
// field's row without testing it again. The caller completes the field through the returned
// reference before it adds another.
FormField &NewField(FormRecord &form, FieldKind kind, std::string_view prompt, int promptRow,
                    int promptColumn, std::string_view picture, int row, int column, int width,
                    std::uint16_t help) {
    if (!OnScreen(row, column, width) ||
        (!prompt.empty() && !OnScreen(promptRow, promptColumn, static_cast<int>(prompt.size()))))
        FailBuilding();
    try {
        form.Fields.push_back(FormField{});
    } catch (const std::bad_alloc &) {
        FailBuilding();
    }
    FormField &f = form.Fields.back();
    f.Kind = kind;
    f.Prompt = prompt;
    f.PromptRow = promptRow;
    f.PromptColumn = promptColumn;
    f.Picture = picture;
    f.Row = row;
    f.Column = column;
    f.Width = width;
    f.Help = help;
    f.Protected = ProtectNew;
    f.PromptAttr = Colours.Prompt;
    f.FieldAttr = Colours.Field;
    f.EditAttr = Colours.Editing;
    f.ControlAttr = Colours.Control;
    return f;
}

int PictureWidth(std::string_view picture) {
    return static_cast<int>(picture.size());
}

// Writes straight into the grid, so the region, the cursor and the current colours play no part
// and nothing wraps. Cells beyond the end of the text are blanked, and what passes the right edge
// of the screen is cut off. Control bytes show as their glyphs in controlAttr.
void PutText(int row, int column, const std::string &text, std::size_t cells, std::uint8_t attr,
             std::uint8_t controlAttr) {
    for (std::size_t k = 0; k < cells; ++k) {
        int x = column + static_cast<int>(k);
        if (x > ScreenWidth) break;
        auto c = static_cast<std::uint8_t>(k < text.size() ? text[k] : ' ');
        Screen.Cells[row - 1][x - 1] = Cell{c, c < 32 ? controlAttr : attr};
    }
}

// A new text given to a field by a bound key while the cursor was in another.
struct HeldEdit {
    int Field;
    FieldEdit Edit; // cursor on its first slot, as when the field is entered
};

using HeldEdits = std::vector<HeldEdit>;

// A template so that one search serves both the constant list in DrawForm and the list that is
// changed elsewhere. A field has at most one entry, because CallerKey replaces an entry it finds.
template <typename Held> auto HeldFor(Held &held, int field) {
    return std::find_if(held.begin(), held.end(),
                        [field](const HeldEdit &h) { return h.Field == field; });
}

// The whole form over the screen it was opened on; current is the field being
// edited (-1 for none). A field with a held text shows it as it would be
// entered.
void DrawForm(const FormRecord &form, const Cell (&background)[ScreenHeight][ScreenWidth],
              int current, const FieldEdit &edit, const HeldEdits &held) {
    // Starting again from the saved background removes whatever the last drawing left, such as the
    // tail of a longer text.
    std::memcpy(Screen.Cells, background, sizeof Screen.Cells);
    for (const FormField &f : form.Fields)
        if (!f.Prompt.empty())
            PutText(f.PromptRow, f.PromptColumn, f.Prompt, f.Prompt.size(), f.PromptAttr,
                    f.PromptAttr);
    for (std::size_t i = 0; i < form.Fields.size(); ++i) {
        const FormField &f = form.Fields[i];
        bool editing = static_cast<int>(i) == current;
        auto h = HeldFor(held, static_cast<int>(i));
        // The text being edited comes first, then a held text, and the variable's stored value
        // last.
        std::string text = editing           ? EditedFieldCells(edit)
                           : h != held.end() ? EditedFieldCells(h->Edit)
                                             : ShownFieldText(f);
        // A short text is padded to the field's width, which also colours the empty part; a longer
        // one is drawn in full.
        std::size_t cells = std::max(text.size(), static_cast<std::size_t>(f.Width));
        PutText(f.Row, f.Column, text, cells, editing ? f.EditAttr : f.FieldAttr, f.ControlAttr);
    }
    Screen.CursorShown = current >= 0;
    if (current >= 0) {
        const FormField &f = form.Fields[static_cast<std::size_t>(current)];
        // Behind the last slot of a field that ends in column 80 the cursor would be in column 81,
        // outside the grid.
        Screen.CursorX = std::min(FieldCursorColumn(f, edit), ScreenWidth);
        Screen.CursorY = f.Row;
    }
}

// Tests the range as well as the protection, so a number that is no field of the form counts as
// not enterable.
bool Enterable(const FormRecord &form, int i) {
    return i >= 0 && i < static_cast<int>(form.Fields.size()) &&
           !form.Fields[static_cast<std::size_t>(i)].Protected;
}

// The search starts beside from, so -1 with step 1 begins at the first field and the number of
// fields with step -1 begins at the last. It does not wrap round; -1 means nothing was found.
int NextField(const FormRecord &form, int from, int step) {
    for (int i = from + step; i >= 0 && i < static_cast<int>(form.Fields.size()); i += step)
        if (Enterable(form, i)) return i;
    return -1;
}

// The field on the nearest row below (step 1) or above (step -1) that has an
// enterable field, the one nearest in column; -1 when there is none.
int FieldOnNextRow(const FormRecord &form, int current, int step) {
    const FormField &here = form.Fields[static_cast<std::size_t>(current)];
    int best = -1;
    for (int i = 0; i < static_cast<int>(form.Fields.size()); ++i) {
        if (!Enterable(form, i)) continue;
        const FormField &f = form.Fields[static_cast<std::size_t>(i)];
        // Multiplying by step lets one test serve both directions. Going up from row 10, a field
        // on row 8 gives (8 - 10) * -1 = 2 and is a candidate, while one on row 12 gives -2 and is
        // passed over.
        if ((f.Row - here.Row) * step <= 0) continue;
        if (best < 0) {
            best = i;
            continue;
        }
        const FormField &b = form.Fields[static_cast<std::size_t>(best)];
        // Going up with the best so far on row 8, a field on row 9 gives (9 - 8) * -1 = -1 and is
        // nearer. In the same row the smaller column distance wins, and on a tie the field added
        // first stays.
        bool nearerRow = (f.Row - b.Row) * step < 0;
        bool nearerColumn =
            f.Row == b.Row && std::abs(f.Column - here.Column) < std::abs(b.Column - here.Column);
        if (nearerRow || nearerColumn) best = i;
    }
    return best;
}

// If the wanted field cannot be entered, the fields after it are tried, then the search runs back
// from the last. With five fields of which just number 1 is enterable, a start at 3 tries 4 and
// then comes down to 1. The result is -1 when the whole form is protected.
int StartingField(const FormRecord &form, int start) {
    if (Enterable(form, start)) return start;
    int next = NextField(form, std::max(start, -1), 1);
    return next >= 0 ? next : NextField(form, static_cast<int>(form.Fields.size()), -1);
}

// The flag lies above the range of a byte, so a scan code cannot be mistaken for a character.
constexpr int Extended = 0x100; // a key read as 0 then its scan code
constexpr int CtrlK = 0x0B, CtrlQ = 0x11, CtrlBreak = 0x03, Esc = 0x1B, CtrlEnter = '\n';

// The second call gets the scan code the console has kept, so it does not wait for another key.
int ReadFormKey() {
    std::uint8_t c = WaitForKey();
    return c != 0 ? c : Extended | WaitForKey();
}

// The second key of ^K or ^Q: a letter in either case, or its control code.
bool SecondKeyIs(int key, char letter) {
    // For 'D' (68) this accepts 'd' (100) and Ctrl+D (4), so Ctrl may stay down for the second
    // key.
    return key == letter || key == letter + 32 || key == letter - 64;
}

// None means the key is no command and goes on to the caller's bindings and the editing keys;
// Refuse means it was used up and earns a beep.
enum class Action { None, Refuse, Next, Previous, Down, Up, First, Last, End };

struct KeyAction {
    Action What = Action::None;
    std::uint8_t Command = 0; // with Action::End
};

// Runs before the bound keys are looked at, so a binding to one of these keys is not reached.
// After ^K or ^Q it waits for a second key itself, which is then used up even when the pair means
// nothing.
KeyAction CommandKey(int key) {
    switch (key) {
    case '\r':
    case '\t':
        return {Action::Next};
    case Extended | ScanOf(KeyShiftTab):
        return {Action::Previous};
    case Extended | ScanOf(KeyDown):
        return {Action::Down};
    case Extended | ScanOf(KeyUp):
        return {Action::Up};
    case Extended | ScanOf(KeyCtrlPgUp):
        return {Action::First};
    case Extended | ScanOf(KeyCtrlPgDn):
        return {Action::Last};
    // Unlike Ctrl+PgUp and Ctrl+PgDn, which move within the form, PgDn and PgUp end it, and the
    // returned command tells the caller which way to go.
    case Extended | ScanOf(KeyPgDn):
        return {Action::End, FormNext};
    case Extended | ScanOf(KeyPgUp):
        return {Action::End, FormPrevious};
    case CtrlEnter:
        return {Action::End, FormDone};
    case Esc:
    case CtrlBreak:
        return {Action::End, FormQuit};
    case CtrlK: {
        int second = ReadFormKey();
        if (SecondKeyIs(second, 'D') || SecondKeyIs(second, 'Q')) return {Action::End, FormDone};
        return {Action::Refuse};
    }
    case CtrlQ: {
        int second = ReadFormKey();
        if (SecondKeyIs(second, 'R')) return {Action::First};
        if (SecondKeyIs(second, 'C')) return {Action::Last};
        return {Action::Refuse};
    }
    default:
        return {};
    }
}

// Editing keys inside the field; false when the key is refused.
bool EditKey(FieldEdit &edit, int key, bool &insert) {
    switch (key) {
    case Extended | ScanOf(KeyLeft):
        CursorLeftInField(edit);
        return true;
    case Extended | ScanOf(KeyRight):
        CursorRightInField(edit);
        return true;
    case Extended | ScanOf(KeyHome):
        CursorHomeInField(edit);
        return true;
    case Extended | ScanOf(KeyEnd):
        CursorEndInField(edit);
        return true;
    case Extended | ScanOf(KeyIns):
        // The flag belongs to the editing loop, not to the field, so the mode stays the same from
        // field to field.
        insert = !insert;
        return true;
    case Extended | ScanOf(KeyDel):
        DeleteInField(edit);
        return true;
    case '\b':
        BackspaceInField(edit);
        return true;
    default:
        break;
    }
    if (key & Extended) return true; // F1 and the other extended keys do nothing
    // What is left below 32 is a control code with no meaning in a field.
    if (key < 32) return false;
    return TypeIntoField(edit, static_cast<std::uint8_t>(key), insert);
}

// A caller's key on the field being edited, or for the field it is bound to;
// false when it is refused.
bool CallerKey(const FormRecord &form, const FormKey &bound, int field, FieldEdit &edit,
               HeldEdits &held) {
    // A negative number stands for whichever field is being edited when the key is pressed.
    const int target = bound.Field < 0 ? field : bound.Field;
    if (!Enterable(form, target)) return false;
    // The handler works on a copy of the text, so the edit is unchanged when it refuses. It is
    // told the field being edited, not the target the new text goes to.
    std::string text = FieldSlotText(edit);
    if (!bound.Handler(field, text)) return false;
    if (target == field) return PutTextInField(edit, text);
    auto h = HeldFor(held, target);
    // The new text is tried on a separate edit, so a text the target cannot take leaves an earlier
    // held one as it was. The target's variable is not touched here; that happens when the edit is
    // stored.
    FieldEdit next;
    if (h != held.end())
        next = h->Edit;
    else
        StartFieldEdit(form.Fields[static_cast<std::size_t>(target)], next);
    if (!PutTextInField(next, text)) return false;
    CursorHomeInField(next);
    try {
        if (h != held.end())
            h->Edit = std::move(next);
        else
            held.push_back(HeldEdit{target, std::move(next)});
    } catch (const std::bad_alloc &) {
        FailBuilding();
    }
    return true;
}

const FormKey *BoundKey(const FormRecord &form, int key) {
    // When a key was bound twice, the binding made first is used.
    for (const FormKey &k : form.Keys)
        if (k.Key == key) return &k;
    return nullptr;
}

void AddFormKey(FormRecord &form, std::uint16_t key, int field, FormKeyHandler handler) {
    // Same numbering as ReadFormKey, so that BoundKey can compare the two directly.
    int k = CharOf(key) != 0 ? CharOf(key) : Extended | ScanOf(key);
    try {
        form.Keys.push_back(FormKey{k, std::move(handler), field});
    } catch (const std::bad_alloc &) {
        FailBuilding();
    }
}

// The keys refused in a read-only form: Backspace, Del and whatever types a character. Ins is not
// among them, since it changes the mode and not the text.
bool IsChangingKey(int key) {
    return key == '\b' || key == (Extended | ScanOf(KeyDel)) || (!(key & Extended) && key >= 32);
}

} // namespace

void InitForm(FormRecord &form) {
    form.Fields.clear();
    form.Keys.clear();
}

// Unlike InitForm, this also asks for the emptied lists' memory to be given back.
void DisposeForm(FormRecord &form) {
    form.Fields.clear();
    form.Fields.shrink_to_fit();
    form.Keys.clear();
    form.Keys.shrink_to_fit();
}

// The -1 makes CallerKey use the field being edited.
void BindFormKey(FormRecord &form, std::uint16_t key, FormKeyHandler handler) {
    AddFormKey(form, key, -1, std::move(handler));
}

void BindFormKey(FormRecord &form, std::uint16_t key, int field, FormKeyHandler handler) {
    // A negative field is none of the form's, so the key is always refused.
    AddFormKey(form, key, field < 0 ? std::numeric_limits<int>::max() : field, std::move(handler));
}

// The upper half of the attribute stays 0, so form texts are drawn on black.
void SetFormColours(int prompt, int field, int editing, int control) {
    Colours.Prompt = static_cast<std::uint8_t>(prompt & 0x0F);
    Colours.Field = static_cast<std::uint8_t>(field & 0x0F);
    Colours.Editing = static_cast<std::uint8_t>(editing & 0x0F);
    Colours.Control = static_cast<std::uint8_t>(control & 0x0F);
}

void SetProtection(bool on) {
    ProtectNew = on;
}

// The field keeps the addresses of the length and the characters, so both must outlive the form's
// use. A picture decides the number of cells, and width counts just when the picture is empty.
void AddTextField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                  std::string_view picture, int row, int column, int width, std::uint16_t help,
                  std::uint8_t *length, std::uint8_t *chars, std::size_t capacity) {
    if (!length || !chars) FailBuilding();
    int cells = picture.empty() ? width : PictureWidth(picture);
    FormField &f = NewField(form, FieldKind::Text, prompt, promptRow, promptColumn, picture, row,
                            column, cells, help);
    f.Length = length;
    f.Chars = chars;
    f.Capacity = capacity;
}

// The picture alone gives the width, so an empty one makes a field of width 0, which NewField
// refuses by ending the program.
void AddDateField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                  std::string_view picture, int row, int column, std::uint16_t help,
                  std::uint8_t *length, std::uint8_t *chars, std::size_t capacity) {
    if (!length || !chars) FailBuilding();
    FormField &f = NewField(form, FieldKind::Date, prompt, promptRow, promptColumn, picture, row,
                            column, PictureWidth(picture), help);
    f.Length = length;
    f.Chars = chars;
    f.Capacity = capacity;
}

// The form keeps the addresses of seconds and blank, so both variables have to live as long as the
// form is edited.
void AddTimeField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                  std::string_view picture, int row, int column, std::uint16_t help,
                  std::int32_t lowest, std::int32_t highest, std::int32_t &seconds, bool &blank) {
    FormField &f = NewField(form, FieldKind::Time, prompt, promptRow, promptColumn, picture, row,
                            column, PictureWidth(picture), help);
    f.Seconds = &seconds;
    f.Blank = &blank;
    f.Lowest = lowest;
    f.Highest = highest;
}

namespace {

// What the three widths of number field share; the caller binds the variable.
FormField &NewNumberField(FormRecord &form, std::string_view prompt, int promptRow,
                          int promptColumn, std::string_view picture, int row, int column,
                          std::uint16_t help, NumberType type, std::int32_t lowest,
                          std::int32_t highest) {
    // The limits are held as 32-bit values for the three widths alike. Type has to name the width
    // of the variable the caller binds, as it is what tells the pointers apart.
    FormField &f = NewField(form, FieldKind::Number, prompt, promptRow, promptColumn, picture, row,
                            column, PictureWidth(picture), help);
    f.Type = type;
    f.Lowest = lowest;
    f.Highest = highest;
    return f;
}

} // namespace

void AddNumberField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                    std::string_view picture, int row, int column, std::uint16_t help,
                    std::int32_t lowest, std::int32_t highest, std::int32_t &value) {
    // The type of value picks the overload, which sets the number type and the matching pointer
    // together so that they cannot disagree.
    NewNumberField(form, prompt, promptRow, promptColumn, picture, row, column, help,
                   NumberType::Int32, lowest, highest)
        .Int32 = &value;
}

void AddNumberField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                    std::string_view picture, int row, int column, std::uint16_t help,
                    std::int16_t lowest, std::int16_t highest, std::int16_t &value) {
    NewNumberField(form, prompt, promptRow, promptColumn, picture, row, column, help,
                   NumberType::Int16, lowest, highest)
        .Int16 = &value;
}

void AddNumberField(FormRecord &form, std::string_view prompt, int promptRow, int promptColumn,
                    std::string_view picture, int row, int column, std::uint16_t help,
                    std::uint8_t lowest, std::uint8_t highest, std::uint8_t &value) {
    NewNumberField(form, prompt, promptRow, promptColumn, picture, row, column, help,
                   NumberType::Byte, lowest, highest)
        .Byte = &value;
}

std::uint8_t EditForm(FormRecord &form, int startField, bool readOnly) {
    // The place is local, so where the editing ended is lost; a caller that wants to come back to
    // it uses EditFormAt.
    FormPlace place{startField};
    return EditFormAt(form, place, readOnly);
}

// On entry place says where to start, and on return it holds the last field, cursor, scroll and
// insert mode, so passing it again resumes there. The result is the command that ended the form.
std::uint8_t EditFormAt(FormRecord &form, FormPlace &place, bool readOnly) {
    Cell background[ScreenHeight][ScreenWidth];
    // Saved once, before the first drawing, because DrawForm overwrites the grid on each pass of
    // the loop.
    std::memcpy(background, Screen.Cells, sizeof background);
    const int cursorX = Screen.CursorX, cursorY = Screen.CursorY;
    const bool cursorShown = Screen.CursorShown;
    bool insert = true;
    FieldEdit edit;
    HeldEdits held;
    int current = -1;
    // Entering a field: from its held text, if a bound key gave it one.
    auto enter = [&](int target) {
        current = target;
        auto h = HeldFor(held, target);
        if (h == held.end()) {
            StartFieldEdit(form.Fields[static_cast<std::size_t>(current)], edit);
            return;
        }
        // The held text moves into edit and its entry is removed, so a field is not both edited
        // and held, and storeHeld will not store an outdated text over a newer one.
        edit = std::move(h->Edit);
        held.erase(h);
    };
    if (const int start = StartingField(form, place.Field); start >= 0) {
        enter(start);
        // The saved cursor belongs to one field and is used just when that field is entered. It is
        // cut to the slots there are now, as the text may have changed since.
        if (start == place.Field) {
            edit.Cursor = std::min(place.Cursor, edit.Slots.size());
            edit.Scroll = std::min(place.Scroll, edit.Slots.size());
            insert = place.Insert;
        }
    }

    // Leaving the field being edited: a refused text keeps the cursor in it.
    auto leave = [&]() {
        // With no field being edited there is nothing to store, and leaving succeeds.
        if (current < 0 || StoreFieldEdit(form.Fields[static_cast<std::size_t>(current)], edit))
            return true;
        Beep();
        return false;
    };
    auto moveTo = [&](int target) {
        // The target is tested before leave, so a move with nowhere to go neither stores the text
        // nor beeps. The store has to come before enter, which overwrites edit.
        if (target < 0 || target == current || !leave()) return;
        enter(target);
    };
    // Ending: the held texts are stored after the field being edited; a refused
    // one beeps and is entered.
    auto storeHeld = [&]() {
        // Entries are removed as they are stored, so after a refusal the stored ones are not
        // stored again and the rest stay held for the next attempt.
        while (!held.empty()) {
            const HeldEdit &h = held.front();
            if (!StoreFieldEdit(form.Fields[static_cast<std::size_t>(h.Field)], h.Edit)) {
                Beep();
                // enter takes the number by value, which matters because it erases the entry h
                // refers to.
                enter(h.Field);
                return false;
            }
            held.erase(held.begin());
        }
        return true;
    };

    for (;;) {
        DrawForm(form, background, current, edit, held);
        int key = ReadFormKey();
        KeyAction action = CommandKey(key);
        switch (action.What) {
        case Action::Refuse:
            Beep();
            break;
        case Action::Next:
            moveTo(NextField(form, current, 1));
            break;
        case Action::Previous:
            moveTo(current < 0 ? -1 : NextField(form, current, -1));
            break;
        case Action::Down:
            // FieldOnNextRow reads the current field's row, so it must not be called with -1.
            moveTo(current < 0 ? -1 : FieldOnNextRow(form, current, 1));
            break;
        case Action::Up:
            moveTo(current < 0 ? -1 : FieldOnNextRow(form, current, -1));
            break;
        case Action::First:
            moveTo(NextField(form, -1, 1));
            break;
        case Action::Last:
            // Searching back from one past the end finds the last enterable field even when
            // protected ones follow it.
            moveTo(NextField(form, static_cast<int>(form.Fields.size()), -1));
            break;
        case Action::End:
            // Quitting skips both stores, so the text being edited and the held ones are dropped,
            // but fields left earlier keep what was stored then. For the other commands the
            // current field is stored first, and a refusal there or among the held texts keeps the
            // form open.
            if (action.Command == FormQuit || (leave() && storeHeld())) {
                place = FormPlace{current, edit.Cursor, edit.Scroll, insert};
                held.clear();
                // Drawn once more with no field being edited, so the form stays on the screen with
                // its stored values and ordinary colours. The cursor is put back afterwards
                // because DrawForm hides it.
                DrawForm(form, background, -1, edit, held);
                Screen.CursorX = cursorX;
                Screen.CursorY = cursorY;
                Screen.CursorShown = cursorShown;
                return action.Command;
            }
            break;
        case Action::None: {
            bool refused;
            const FormKey *bound = BoundKey(form, key);
            // Without an enterable field, bound keys and characters are refused while other
            // extended keys pass silently. A read-only form refuses bound keys and changes but
            // still lets the cursor move. Otherwise a bound key goes before the editing keys, so a
            // caller can take over a letter or Del.
            if (current < 0)
                refused = bound || !(key & Extended);
            else if (readOnly && (bound || IsChangingKey(key)))
                refused = true;
            else if (bound)
                refused = !CallerKey(form, *bound, current, edit, held);
            else
                refused = !EditKey(edit, key, insert);
            if (refused) Beep();
            break;
        }
        }
    }
}
