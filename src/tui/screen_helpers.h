// The small screen operations every screen uses, beneath all of them: they work
// through the console only, on the whole-screen region, and know no board.
// Working colours: yellow (14) on blue (1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_figures.h"

// Writes Text at a screen position in the current colours, leaving the cursor
// behind it; a position off the screen writes nothing and moves nothing. An
// empty text only moves the cursor. A text past column 80 goes on at the next row.
void WriteAt(int column, int row, std::string_view text);

// Blank blue screen with the light grey title band (columns 10..70, rows 3..5),
// the program's title in it, and the working colours in force afterwards.
void DrawTitleFrame();

// Writes Prompt and a blank at (Column, Row) until Y, N, y or n is typed, then
// echoes the answer behind it, shown on the terminal at once. True for yes.
// Only keys typed after the question appeared count: what was typed ahead is
// dropped.
bool AskYesNo(std::string_view prompt, int column, int row);

// Blanks, n of them (for wiping a line before a status text).
std::string Blanks(int n);

// "Conference has no file areas" over the screen at hand, the cursor left at
// (40, 21), and a key: the area list and the destination pick both say it.
void ShowNoFileAreas();

// A note of the program's own, said as the screens say their messages: its
// first line behind "Message: " at column 10 of row 10, its second, if any,
// beneath the first line's text at column 19 of row 11.
struct NoteLines {
    std::string_view First;
    std::string_view Second = {};
};

// What the program says when another program stands in the way of a change:
// the data file is locked by it, or it changed the records the change was to
// act on. Nothing was changed when either is shown.
constexpr NoteLines DataFileInUseNote{"The data file is in use by another program; try again"};
constexpr NoteLines DataFileChangedNote{"The data file was changed by another program;",
                                        "the list is read again"};
// An edit written back over an entry whose field the operator changed was
// changed by another program too: the operator's value is what stands.
constexpr NoteLines ChangedFieldNote{"Another program changed a field you changed;",
                                     "your value was written"};
// An edit written back finds records alike its entry (equal but for the
// counters a board rewrites) moved or changed meanwhile, so that which is its entry cannot
// be told: nothing was written, and the form stays as the operator left it.
constexpr NoteLines EntriesAlikeNote{"Entries alike this one moved or changed meanwhile;",
                                     "nothing was written: Esc, and the list is read again"};
// Another editor's move or deletion is at work on the board: no other starts
// until it is done.
constexpr NoteLines AnotherOperationNote{"Another editor is moving or deleting on this board;",
                                         "try again when done"};

// The note on the title-band screen in the working colours, with the bell and
// the cursor behind it, until a key; then the screen it was shown over, its
// colours, region and cursor, exactly as they were.
void ShowNote(const NoteLines &note);

// Whether a list's swap file can be made under name (a file of the program's
// own in the current directory): false, after a note that names it and asks
// for it to be removed, while a directory stands there, which the list could
// neither replace nor use.
bool SwapFileCanBeMade(std::string_view name);
