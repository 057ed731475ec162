// The record editor: one FileRecord in a full-screen entry form (tui/form.h),
// with the size of the DOS file it names or "[ OFFLINE ]". It changes the
// record in memory only; the caller writes it or not by the command. The
// screen is cleared to black first and left as the form drew it. Afterwards,
// whatever the command, the record holds every field the operator changed and
// left (the one being edited at Esc is dropped) and every other byte as it
// was; the stamps are rebuilt from the date and time fields by the packed
// rule, a half not changed or left blank kept bit for bit, a changed time's
// odd seconds packed one lower. F2 fills Description from the entry's DOS file
// as the form names it (describe/describe.h): an edit like any other, the
// cursor where it was; without a description, the bell and nothing else.
#pragma once

#include <cstdint>
#include <functional>

#include "board/file_record.h"
#include "tui/screen_helpers.h"

// command: FormNext, FormPrevious, FormDone or FormQuit (tui/form.h).
void EditFileRecord(FileRecord &rec, std::uint8_t &command);
// The same for a caller that stores the entry into a data file other programs
// use: store is called for each command but FormQuit and gives nullptr when
// it took the entry, else the note that says why not; after a key the form
// is shown again as the operator left it, until stored or left with Esc.
void EditFileRecordUntilStored(FileRecord &rec, std::uint8_t &command,
                               const std::function<const NoteLines *(const FileRecord &)> &store);
