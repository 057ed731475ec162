#include "tui/pick.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "tui/colours.h"
#include "tui/console.h"
#include "tui/keys.h"

const PickColourSet PickColours = {LightGrey,  White,     Attribute(Black, LightGrey),
                                   LightGreen, LightGrey, White};

std::uint8_t PickCommand = CmdEscape;
std::uint8_t PickSearchMode = 0;
bool PickRowAlternate = false;

namespace {

// Commands below CmdEscape move the highlight and do not end the pick.
enum : std::uint8_t {
    MoveUp = 1,
    MoveDown,
    MovePageUp,
    MovePageDown,
    MoveFirst,
    MoveLast,
    MoveNone, // F1: the pick has no help
};

constexpr std::size_t KeyTableSize = 32;

// A key as the table compares it: a character (low byte of its word), or an
// extended key (0x100 + scan code).
using PickKey = std::uint16_t;

struct KeyBinding {
    int Count;
    PickKey First, Second;
    std::uint8_t Command;
};

std::vector<KeyBinding> KeyTable;

PickKey KeyOfWord(std::uint16_t word) {
    return (word & 0xFF) != 0 ? static_cast<PickKey>(word & 0xFF)
                              : static_cast<PickKey>(0x100 | (word >> 8));
}

PickKey ReadPickKey() {
    std::uint8_t c = WaitForKey();
    if (c != 0) return c;
    return static_cast<PickKey>(0x100 | WaitForKey());
}

// The command of the key sequence that starts with first; 0 when none is bound.
std::uint8_t CommandOfKeys(PickKey first) {
    bool startsPair = false;
    for (const KeyBinding &b : KeyTable) {
        if (b.First != first) continue;
        if (b.Count == 1) return b.Command;
        startsPair = true;
    }
    if (!startsPair) return 0;
    PickKey second = ReadPickKey();
    for (const KeyBinding &b : KeyTable)
        if (b.Count == 2 && b.First == first && b.Second == second) return b.Command;
    return MoveNone;
}

struct PickView {
    RowTextFunction RowText;
    std::uint16_t Count;
    int X1, Y1, X2, Y2; // the window as drawn, frame included
    int Rows, Width;
    bool Framed;
    const PickColourSet *Colours;
    std::uint16_t Top; // first item shown
};

void PutCell(int x, int y, std::uint8_t c, std::uint8_t attr) {
    Screen.Cells[y - 1][x - 1] = Cell{c, attr};
}

void DrawFrame(const PickView &v, std::string_view header) {
    std::uint8_t attr = v.Colours->Frame;
    for (int x = v.X1 + 1; x < v.X2; ++x) {
        PutCell(x, v.Y1, 205, attr);
        PutCell(x, v.Y2, 205, attr);
    }
    for (int y = v.Y1 + 1; y < v.Y2; ++y) {
        PutCell(v.X1, y, 179, attr);
        PutCell(v.X2, y, 179, attr);
    }
    PutCell(v.X1, v.Y1, 213, attr);
    PutCell(v.X2, v.Y1, 184, attr);
    PutCell(v.X1, v.Y2, 212, attr);
    PutCell(v.X2, v.Y2, 190, attr);
    if (!header.empty()) {
        std::string_view shown = header.substr(0, static_cast<std::size_t>(v.Width));
        int x = v.X1 + 1 + (v.Width - static_cast<int>(shown.size())) / 2;
        for (unsigned char c : shown)
            PutCell(x++, v.Y1, c, v.Colours->Header);
    }
}

void DrawScrollMarks(const PickView &v) {
    constexpr std::string_view Mark = " || for more ";
    if (!v.Framed || v.Count <= v.Rows || v.Width < static_cast<int>(Mark.size()) + 2) return;
    std::string mark(Mark);
    mark[1] = v.Top > 1 ? '\x18' : ' ';
    mark[2] = v.Top + v.Rows - 1 < v.Count ? '\x19' : ' ';
    int x = v.X2 - 1 - static_cast<int>(mark.size());
    for (unsigned char c : mark)
        PutCell(x++, v.Y2, c, v.Colours->Frame);
}

void DrawRows(const PickView &v, std::uint16_t choice) {
    int firstRow = v.Framed ? v.Y1 + 1 : v.Y1;
    int firstColumn = v.Framed ? v.X1 + 1 : v.X1;
    for (int i = 0; i < v.Rows; ++i) {
        auto item = static_cast<std::uint16_t>(v.Top + i);
        PickRowAlternate = false;
        std::string text = v.RowText(item);
        bool alternate = PickRowAlternate;
        PickRowAlternate = false;
        text.resize(static_cast<std::size_t>(v.Width), ' ');
        std::uint8_t attr = item == choice
                                ? (alternate ? v.Colours->AlternateHighlight : v.Colours->Highlight)
                                : (alternate ? v.Colours->Alternate : v.Colours->Window);
        for (int k = 0; k < v.Width; ++k)
            PutCell(firstColumn + k, firstRow + i,
                    static_cast<unsigned char>(text[static_cast<std::size_t>(k)]), attr);
    }
    DrawScrollMarks(v);
}

void KeepInView(PickView &v, std::uint16_t choice) {
    if (choice < v.Top) v.Top = choice;
    if (choice >= v.Top + v.Rows) v.Top = static_cast<std::uint16_t>(choice - v.Rows + 1);
}

// Type-to-select: the first row from the highlighted one on, wrapping, whose
// text after its leading blanks and control characters starts with c.
bool FindRow(const PickView &v, std::uint8_t c, std::uint16_t &choice) {
    int wanted = std::toupper(c);
    for (int k = 0; k < v.Count; ++k) {
        auto item = static_cast<std::uint16_t>((choice - 1 + k) % v.Count + 1);
        PickRowAlternate = false;
        std::string text = v.RowText(item);
        PickRowAlternate = false;
        std::size_t i = 0;
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
            ++i;
        if (i < text.size() && std::toupper(static_cast<unsigned char>(text[i])) == wanted) {
            choice = item;
            return true;
        }
    }
    return false;
}

void Move(const PickView &v, std::uint8_t move, std::uint16_t &choice) {
    int c = choice;
    switch (move) {
    case MoveUp:
        c -= 1;
        break;
    case MoveDown:
        c += 1;
        break;
    case MovePageUp:
        c -= v.Rows;
        break;
    case MovePageDown:
        c += v.Rows;
        break;
    case MoveFirst:
        c = 1;
        break;
    case MoveLast:
        c = v.Count;
        break;
    default:
        break;
    }
    choice = static_cast<std::uint16_t>(std::clamp(c, 1, static_cast<int>(v.Count)));
}

} // namespace

void InitPick() {
    KeyTable.clear();
    const KeyBinding defaults[] = {
        {1, KeyOfWord(KeyEsc), 0, CmdEscape},       {1, KeyOfWord(KeyEnter), 0, CmdEnter},
        {1, KeyOfWord(KeyUp), 0, MoveUp},           {1, KeyOfWord(KeyDown), 0, MoveDown},
        {1, KeyOfWord(KeyLeft), 0, MoveUp},         {1, KeyOfWord(KeyRight), 0, MoveDown},
        {1, KeyOfWord(KeyPgUp), 0, MovePageUp},     {1, KeyOfWord(KeyPgDn), 0, MovePageDown},
        {1, KeyOfWord(KeyHome), 0, MoveFirst},      {1, KeyOfWord(KeyEnd), 0, MoveLast},
        {1, KeyOfWord(KeyCtrlHome), 0, MoveFirst},  {1, KeyOfWord(KeyCtrlEnd), 0, MoveLast},
        {1, KeyOfWord(KeyCtrlPgUp), 0, MoveFirst},  {1, KeyOfWord(KeyCtrlPgDn), 0, MoveLast},
        {1, KeyOfWord(KeyCtrlLeft), 0, MovePageUp}, {1, KeyOfWord(KeyCtrlRight), 0, MovePageDown},
        {1, KeyOfWord(KeyF1), 0, MoveNone},
    };
    KeyTable.assign(std::begin(defaults), std::end(defaults));
    PickCommand = CmdEscape;
    PickSearchMode = 0;
    PickRowAlternate = false;
}

bool BindPickKey(std::uint8_t command, int keyCount, std::uint16_t key1, std::uint16_t key2) {
    if (keyCount != 1 && keyCount != 2) return false;
    KeyBinding wanted{keyCount, KeyOfWord(key1), keyCount == 2 ? KeyOfWord(key2) : PickKey{0},
                      command};
    for (KeyBinding &b : KeyTable) {
        if (b.First != wanted.First) continue;
        if (b.Count == wanted.Count && (b.Count == 1 || b.Second == wanted.Second)) {
            b.Command = command;
            return true;
        }
        if (b.Count != wanted.Count) return false; // one is the start of the other
    }
    if (KeyTable.size() >= KeyTableSize) return false;
    KeyTable.push_back(wanted);
    return true;
}

bool PickWindow(RowTextFunction rowText, std::uint16_t itemCount, int x1, int y1, int x2, int y2,
                bool framed, const PickColourSet &colours, std::string_view header,
                std::uint16_t &choice) {
    int border = framed ? 1 : 0;
    if (itemCount == 0 || rowText == nullptr) return false;
    if (x1 < 1 || y1 < 1 || x2 > ScreenWidth || y2 > ScreenHeight) return false;
    int width = x2 - x1 + 1 - 2 * border;
    int space = y2 - y1 + 1 - 2 * border;
    if (width < 1 || space < 1) return false;

    PickView v{rowText, itemCount, x1, y1, x2, 0, 0, width, framed, &colours, 1};
    v.Rows = std::min(space, static_cast<int>(itemCount));
    v.Y2 = y1 + v.Rows - 1 + 2 * border;

    const ScreenState saved = Screen;
    Screen.CursorShown = false;
    for (int y = v.Y1; y <= v.Y2; ++y)
        for (int x = v.X1; x <= v.X2; ++x)
            PutCell(x, y, ' ', colours.Window);
    if (framed) DrawFrame(v, header);

    if (choice == 0 || choice > itemCount) choice = 1;
    if (choice > v.Rows) v.Top = static_cast<std::uint16_t>(choice - v.Rows + 1);
    for (;;) {
        KeepInView(v, choice);
        DrawRows(v, choice);
        PickKey key = ReadPickKey();
        std::uint8_t command = CommandOfKeys(key);
        if (command >= CmdEscape) {
            PickCommand = command;
            break;
        }
        if (command != 0) {
            Move(v, command, choice);
            continue;
        }
        if (PickSearchMode == 4 && key >= 32 && key <= 126 &&
            FindRow(v, static_cast<std::uint8_t>(key), choice)) {
            PickCommand = CmdEnter;
            break;
        }
    }
    Screen = saved;
    return true;
}
