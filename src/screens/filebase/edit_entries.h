// Editing entries in place and adding entries by hand, each form through the
// record editor.
#pragma once

#include <cstdint>

// Edits the records of the open DataFile from record n (counted from 0) on:
// PgDn and Ctrl+Enter write the entry and go on to the next, ending behind the
// last; PgUp writes it and goes back, staying at the first; Esc ends without
// writing the entry on screen. Each written entry refreshes the name and
// description of its FileTable row, when the list has that row; the other
// columns keep their loaded values. DataFile stays open.
//
// An entry is written back as WriteBackEntry (write_back.h) does, beside the
// board: only the fields the operator changed, onto the record as it is then.
// A data file in use by another program is said and the form shown again; a
// field another program changed too is said after the write. An entry a
// removal moved meanwhile is written where it stands now, and that the file
// changed is said: the result is false, the list must be read again. When
// the entry is gone, or moved and rewritten, that is said, nothing is
// written and the result is false. When records alike the entry moved or
// changed so that its record cannot be told, nothing is written, that is
// said and the form shown again as the operator left it; the result, once it
// is left, is false.
//
// A form opens on a row's record (n below FileCount) only while it is the
// record the row was loaded from (FileRowDigests): when the file no longer
// reaches the row or holds another record there, that is said before any
// form, and the result is false. Records behind the list's rows (a file
// longer than the list, entries appended meanwhile) are taken as they are.
bool EditEntries(std::uint16_t n);
// Appends entries to the data file of Areas[area], one form after the other,
// until Esc (whose form is not written). The first form starts empty, each
// later one from the entry before it; both stamps take today's date, read once,
// and the time of day when the form opens. DataFile is opened and closed here;
// an area without a data file is said, after a key nothing has been made.
// Each entry goes behind the board's last as the file is then
// (AppendEntryUnderLock); a data file in use is said and the form shown again.
void AddEntriesByHand(std::uint16_t area);
