// Editing entries in place and adding entries by hand, one record-editor form
// (record_editor.h) after the other. Entries are written beside a running
// board: an edit through WriteBackEntry (board/write_back.h), only the fields
// the operator changed, onto the record as it is then; an added entry behind
// the file's last as it is then (AppendEntryUnderLock). A data file in use is
// said and the form shown again for another try.
#pragma once

#include <cstdint>

// Edits the records of the open DataFile from record n (from 0) on: PgDn and
// Ctrl+Enter write the entry and go on (behind the last, the end), PgUp writes
// it and goes back (at the first, to it again), Esc ends, the form on screen
// not written. DataFile stays open. A written entry's FileTable row, when the
// list has it, takes its name and description; its other columns stay as
// loaded. A form opens on a listed row only while its record is the one the
// row was loaded from (FileRowDigests); records behind the rows are taken as
// they are. False when the data file changed under the list (an entry moved,
// gone, not as loaded, or among entries alike that cannot be told apart):
// that was said, and the caller reads the list again.
bool EditEntries(std::uint16_t n);
// Appends entries to the data file of Areas[area] until Esc, whose form is not
// written. The first form starts empty, each later one from the entry before
// it; both stamps take today's date, read once, and the time the form opens.
// DataFile is opened and closed here; an area without a data file is said and,
// after a key, nothing has been made.
void AddEntriesByHand(std::uint16_t area);
