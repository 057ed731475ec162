// The console: a virtual 80 x 25 text screen kept the way DOS video memory was —
// cells of a code-page-437 byte and an attribute (background * 16 + foreground) —
// with the current colours, the output region and the cursor. Every screen of the
// program draws through these operations only; the terminal backend (terminal.h)
// shows the model and delivers the keys. Coordinates are 1-based; MoveCursor and
// WhereX/WhereY are relative to the region, everything else uses screen positions.
// Text is CP437 bytes: WriteText draws every byte as its glyph, control bytes too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int ScreenWidth = 80;
constexpr int ScreenHeight = 25;

struct Cell {
    std::uint8_t Char;
    std::uint8_t Attr;
};

struct ScreenState {
    Cell Cells[ScreenHeight][ScreenWidth]; // [row - 1][column - 1]
    int CursorX, CursorY;                  // screen column and row
    bool CursorShown;
    std::uint8_t TextAttr; // colours of text written and regions cleared
    int RegionX1, RegionY1, RegionX2, RegionY2;
};

extern ScreenState Screen;

// Blank screen in light grey on black, whole-screen region, cursor at (1, 1) shown.
void InitConsole();

void SetForeground(int colour); // 0..15; the background stays
void SetBackground(int colour); // 0..7; the foreground stays
// Output region in screen corners; the cursor goes to its top-left corner.
// Corners outside the screen or crossed are ignored.
void SetRegion(int x1, int y1, int x2, int y2);
// Fills the region with blanks in the current colours; cursor to its top-left.
void ClearRegion();
// Cursor to column x, row y of the region; a place outside the region is ignored.
void MoveCursor(int x, int y);
int WhereX(); // cursor column within the region
int WhereY(); // cursor row within the region
// Characters at the cursor; after the region's right edge the cursor goes on at
// the left edge of the next row, and passing the bottom row scrolls the region.
void WriteText(std::string_view text);
void WriteLineEnd(); // cursor to the left edge of the next row, scrolling at the bottom
void WriteLine(std::string_view text); // WriteText then WriteLineEnd

// One key, no echo: its character, or 0 and then, on the next call, the scan code
// of an extended key. The screen is shown before the wait.
std::uint8_t WaitForKey();
// Forgets the keys typed ahead and not yet read (an extended key's scan code
// still to come too): what was typed while an operation ran, or before a
// question appeared, is not taken as an answer.
void DropTypedKeys();
// Reads a line: printable characters are echoed, Backspace removes the last one,
// Enter ends the line with a line end.
std::string ReadLine();

// While an operation waits on another process (the description reader's child):
// up to ms for fd to turn readable, the program's end signals let in as at a
// key wait; true when one asked the program to end, which the caller does
// through EndAsSignalled once it has tidied up. Keys typed meanwhile stay
// queued for the next key wait.
bool WaitBesideScreen(int fd, int ms);
[[noreturn]] void EndAsSignalled();

void ShowCursor(bool shown);
void Beep(); // the 700 Hz / 100 ms refusal, as the terminal's bell

// Shows the screen on the terminal now and then while a long operation runs
// (called by WriteText); cheap when nothing is due.
void RefreshSoon();
// Shows it now: what the operator must see before a wait that is no key wait
// (a lock another program holds).
void RefreshNow();
