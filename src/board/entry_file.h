// Whether an entry's DOS file is there, by the one rule the screens and the
// commands share: an entry is offline ("[ OFFLINE ]") when the file its full
// DOS name names (FullDosName) does not open for reading and writing, as
// every file of the board is opened: nothing there, a directory or a special
// file, a read-only file, or one the host will not open so. Offline is no
// error.
//
// The screens find out by opening the file: one open (counted as every open
// is), closed again at once, the file unchanged. The commands, which look at
// thousands of entries and open none, decide it from a look-up that opens
// nothing (dos/listing.h), whose OpensToWrite says what that open would do.
#pragma once

#include <cstdint>

#include "board/file_record.h"
#include "dos/listing.h"

// bytes, when given, gets the size of a file that opened.
bool EntryFileOpens(const FileRecord &entry, std::int64_t *bytes = nullptr);
bool EntryFileOpens(const DosFileFacts &facts);
