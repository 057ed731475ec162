// The record editor: one FileRecord in a full-screen entry form (tui/form.h),
// with the size of the DOS file it names (or "[ OFFLINE ]"). It works on the
// record in memory only; the caller decides from the command whether to write
// it. The screen is cleared to black first and left as the form drew it.
//
// Afterwards, whatever the command, the record holds every field the operator
// changed and left (the field being edited when Esc came is dropped), and both
// stamps are rebuilt from the form's date and time fields by the packed rule:
// a date or time the operator did not change, or left blank, keeps its half of
// the stamp bit for bit; a changed time packs odd seconds one lower. Every
// other byte of the record is kept as it was.
//
// F2, from any field, fills Description from the entry's DOS file (FilePath
// followed by DosName, as the form stands: a name or path being edited counts
// as typed) through ReadDescription (describe/describe.h). The cursor stays
// where it was; the new text is an edit of Description like any other, kept
// only when the form ends with PgDn, PgUp or ^K^D. No description: the bell,
// nothing changes.
//
// EditFileRecordUntilStored runs the form for a caller that stores the entry
// into a data file other programs use: when the store cannot take it (the
// file in use, say), store gives the note that says why, and after a key the
// form is shown again as the operator left it, until it is stored or left
// with Esc.
#pragma once

#include <cstdint>
#include <functional>

#include "board/file_record.h"
#include "tui/screen_helpers.h"

// command: FormNext, FormPrevious, FormDone or FormQuit (tui/form.h).
void EditFileRecord(FileRecord &rec, std::uint8_t &command);
// store is called for each command but FormQuit; nullptr when it took the
// entry, else the note to show.
void EditFileRecordUntilStored(FileRecord &rec, std::uint8_t &command,
                               const std::function<const NoteLines *(const FileRecord &)> &store);
