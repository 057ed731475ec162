// The pick window: a framed list of rows produced by a row-text function, with a
// highlight moved by the cursor keys, type-to-select, and command keys that end
// it. PickWindow saves everything it covers (cells, cursor, colours, region) and
// restores it before it returns; it returns false, drawing nothing, for an empty
// list or a window that does not fit the screen.
//
// Commands: Esc and Enter are built in (CmdEscape, CmdEnter); start-up binds
// Tab, Ins, Del, "[" and "." with BindPickKey. Only a command ends a pick.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum : std::uint8_t {
    CmdEscape = 8,
    CmdEnter = 9,
    CmdTab = 14,
    CmdIns = 15,
    CmdDel = 16,
    CmdBracket = 17,
    CmdPeriod = 18,
};

struct PickColourSet {
    std::uint8_t Window; // window and ordinary rows
    std::uint8_t Frame;
    std::uint8_t Header;
    std::uint8_t Highlight;          // the highlighted row
    std::uint8_t Alternate;          // rows drawn with PickRowAlternate set
    std::uint8_t AlternateHighlight; // such a row when highlighted
};

// Light grey on black; white frame; black on light grey header; light green
// highlight; alternate rows light grey, highlighted white.
extern const PickColourSet PickColours;

extern std::uint8_t PickCommand;    // the command that ended the last pick
extern std::uint8_t PickSearchMode; // 4: type-to-select, ends the pick with CmdEnter
// Set by the row-text function while it produces a row: that row is drawn in the
// alternate colours. Cleared by the pick after each row.
extern bool PickRowAlternate;

using RowTextFunction = std::string (*)(std::uint16_t item);

// Resets the key table to its defaults (Esc, Enter and the movement keys).
void InitPick();

// Rows shown: the smaller of Y2 - Y1 - 1 and the item count; the window spans
// (X1, Y1) to (X2, Y1 + rows + 1). A choice of 0 or past the list starts on row 1.
bool PickWindow(RowTextFunction rowText, std::uint16_t itemCount, int x1, int y1, int x2, int y2,
                bool framed, const PickColourSet &colours, std::string_view header,
                std::uint16_t &choice);

// Binds a sequence of one or two keyboard words (key2 unused for one) to a
// command. Fails when the count is not 1 or 2, when the sequence and one already
// bound begin alike (one is the start of the other), or when the table is full;
// the identical sequence bound again takes the new command.
bool BindPickKey(std::uint8_t command, int keyCount, std::uint16_t key1, std::uint16_t key2);
