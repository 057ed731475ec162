/*
 * Keeps the text screen as a grid of cells in the shared Screen state, and turns drawing calls
 * into changes of that grid and its cursor. Text goes in at the cursor in the current colours and
 * wraps and scrolls inside the output region; the terminal is handed the whole grid at key waits
 * and by the refresh calls. InitConsole has to come before any drawing: the zeroed state has its
 * cursor at 0, which would index in front of the grid. Key words from the terminal are split into
 * bytes here, the scan code being held back for the following call.
 */
#include "tui/console.h"

#include <cstring>
#include <ctime>

#include "tui/keys.h"
#include "tui/terminal.h"

ScreenState Screen;

namespace {

std::uint8_t PendingScan = 0; // scan code of an extended key, given on the next WaitForKey
bool ScanPending = false;
// When the screen was last brought up to date: by RefreshSoon, or at a key
// wait. Counting from the key too means a screen drawn after a key is shown
// whole at the next wait, not half-drawn at its first text.
std::timespec LastShown{};

// The monotonic clock is not moved by changes of the wall clock, and the coarse variant is cheap
// enough to read on each write; its tick of some milliseconds is fine for the 40 ms limit in
// RefreshSoon.
void NoteShown() {
    clock_gettime(CLOCK_MONOTONIC_COARSE, &LastShown);
}

bool InsideRegion(int x, int y) {
    return x >= Screen.RegionX1 && x <= Screen.RegionX2 && y >= Screen.RegionY1 &&
           y <= Screen.RegionY2;
}

// Rows are copied from the top down, so a row is read before it is overwritten. As y is 1-based,
// Cells[y] is the row below Cells[y - 1]. In a region one row high nothing is copied and the row
// is just blanked.
void ScrollRegionUp() {
    for (int y = Screen.RegionY1; y < Screen.RegionY2; ++y)
        for (int x = Screen.RegionX1; x <= Screen.RegionX2; ++x)
            Screen.Cells[y - 1][x - 1] = Screen.Cells[y][x - 1];
    for (int x = Screen.RegionX1; x <= Screen.RegionX2; ++x)
        Screen.Cells[Screen.RegionY2 - 1][x - 1] = Cell{' ', Screen.TextAttr};
}

void NextRow() {
    Screen.CursorX = Screen.RegionX1;
    if (Screen.CursorY >= Screen.RegionY2) {
        ScrollRegionUp();
        Screen.CursorY = Screen.RegionY2;
    } else {
        ++Screen.CursorY;
    }
}

} // namespace

void InitConsole() {
    for (auto &row : Screen.Cells)
        for (auto &cell : row)
            cell = Cell{' ', 0x07};
    Screen.TextAttr = 0x07;
    Screen.RegionX1 = 1;
    Screen.RegionY1 = 1;
    Screen.RegionX2 = ScreenWidth;
    Screen.RegionY2 = ScreenHeight;
    Screen.CursorX = 1;
    Screen.CursorY = 1;
    Screen.CursorShown = true;
    ScanPending = false;
}

void SetForeground(int colour) {
    Screen.TextAttr = static_cast<std::uint8_t>((Screen.TextAttr & 0xF0) | (colour & 0x0F));
}

// The whole upper half of the attribute is replaced, so bit 0x80 ends up clear: background 1 on
// 0x07 gives 0x17.
void SetBackground(int colour) {
    Screen.TextAttr = static_cast<std::uint8_t>((Screen.TextAttr & 0x0F) | ((colour & 0x07) << 4));
}

void SetRegion(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || y1 < 1 || x2 > ScreenWidth || y2 > ScreenHeight || x1 > x2 || y1 > y2) return;
    Screen.RegionX1 = x1;
    Screen.RegionY1 = y1;
    Screen.RegionX2 = x2;
    Screen.RegionY2 = y2;
    Screen.CursorX = x1;
    Screen.CursorY = y1;
}

void ClearRegion() {
    for (int y = Screen.RegionY1; y <= Screen.RegionY2; ++y)
        for (int x = Screen.RegionX1; x <= Screen.RegionX2; ++x)
            Screen.Cells[y - 1][x - 1] = Cell{' ', Screen.TextAttr};
    Screen.CursorX = Screen.RegionX1;
    Screen.CursorY = Screen.RegionY1;
}

// Region column 3 in a region starting at screen column 10 is screen column 12.
void MoveCursor(int x, int y) {
    int sx = Screen.RegionX1 + x - 1;
    int sy = Screen.RegionY1 + y - 1;
    if (x < 1 || y < 1 || !InsideRegion(sx, sy)) return;
    Screen.CursorX = sx;
    Screen.CursorY = sy;
}

int WhereX() {
    return Screen.CursorX - Screen.RegionX1 + 1;
}
int WhereY() {
    return Screen.CursorY - Screen.RegionY1 + 1;
}

void WriteText(std::string_view text) {
    for (unsigned char c : text) {
        Screen.Cells[Screen.CursorY - 1][Screen.CursorX - 1] = Cell{c, Screen.TextAttr};
        // The wrap comes straight after the right edge is filled, so the cursor stays on a cell of
        // the region and the next write needs no check. Text that exactly fills the bottom row has
        // therefore already scrolled the region.
        if (Screen.CursorX >= Screen.RegionX2)
            NextRow();
        else
            ++Screen.CursorX;
    }
    RefreshSoon();
}

void WriteLineEnd() {
    NextRow();
    RefreshSoon();
}

void WriteLine(std::string_view text) {
    WriteText(text);
    WriteLineEnd();
}

std::uint8_t WaitForKey() {
    if (ScanPending) {
        ScanPending = false;
        return PendingScan;
    }
    std::uint16_t word = CurrentTerminal()->ReadKeyWord(Screen);
    NoteShown();
    // A word with a character part is complete in one byte. Otherwise the 0 tells the caller to
    // call again, and that call returns the kept scan code without waiting.
    if (CharOf(word) != 0) return CharOf(word);
    PendingScan = ScanOf(word);
    ScanPending = true;
    return 0;
}

void DropTypedKeys() {
    ScanPending = false;
    CurrentTerminal()->DropTypedKeys();
}

std::string ReadLine() {
    std::string line;
    for (;;) {
        std::uint8_t c = WaitForKey();
        if (c == 0) {
            WaitForKey(); // extended keys take no part in a line
            continue;
        }
        if (c == '\r') break;
        if (c == '\b') {
            if (!line.empty()) {
                line.pop_back();
                if (Screen.CursorX > Screen.RegionX1) --Screen.CursorX;
                Screen.Cells[Screen.CursorY - 1][Screen.CursorX - 1] = Cell{' ', Screen.TextAttr};
            }
            continue;
        }
        // Other control codes are dropped before the echo, as WriteText would draw them as glyphs.
        if (c < 32) continue;
        line += static_cast<char>(c);
        WriteText(std::string_view(reinterpret_cast<const char *>(&c), 1));
    }
    WriteLineEnd();
    return line;
}

void ShowCursor(bool shown) {
    Screen.CursorShown = shown;
}

bool WaitBesideScreen(int fd, int ms) {
    CurrentTerminal()->Show(Screen);
    return CurrentTerminal()->WaitBeside(fd, ms);
}

void EndAsSignalled() {
    CurrentTerminal()->EndAsSignalled();
    EndProgram(1); // not reached: the backend ends the program
}

void Beep() {
    CurrentTerminal()->Beep();
}

void RefreshNow() {
    NoteShown();
    if (Terminal *t = CurrentTerminal()) t->Show(Screen);
}

void RefreshSoon() {
    std::timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    // The nanosecond part may be negative and still adds up: 1 s and -980000000 ns give 1000 - 980
    // = 20 ms.
    long elapsedMs =
        (now.tv_sec - LastShown.tv_sec) * 1000 + (now.tv_nsec - LastShown.tv_nsec) / 1000000;
    if (elapsedMs < 40) return;
    LastShown = now;
    // Without a terminal the grid still takes the text; it is just not shown.
    if (Terminal *t = CurrentTerminal()) t->Show(Screen);
}
