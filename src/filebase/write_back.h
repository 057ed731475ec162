// Writing entries into a data file that other programs write too: while a
// form is open the board appends entries and raises an entry's Downloads, and
// a second editor may delete rows. Each write takes its lock (dos/locks.h)
// for as long as the write takes, never while a form waits, and acts on the
// file as it is under that lock.
//
// An edited entry goes back onto its record as the record is now, read again
// under a lock over its 269 bytes: only the fields the operator changed (where
// the edited entry differs from the baseline, the copy read when its form
// opened) go in, so what another program wrote into the other fields is kept;
// a field both changed takes the operator's value. A text field counts whole:
// its length byte and every byte behind it. When the file no longer reaches
// the record, or the record there is another entry than the baseline
// (IsSameEntry: another has moved into the place), nothing is written.
#pragma once

#include <cstdint>

#include "dos/files.h"
#include "filebase/file_record.h"

enum class WriteBackResult {
    Written,          // the operator's fields are in the record
    WrittenOverOther, // so, and one of them replaced what another program wrote meanwhile
    InUse,            // the lock was not granted: nothing written
    Changed,          // the record is gone or is another entry now: nothing written
};

// written receives the record as the file holds it afterwards (when written).
WriteBackResult WriteBackEntry(DosFile &file, std::int64_t record, const FileRecord &baseline,
                               const FileRecord &edited, FileRecord &written);

// Appends entry behind the file's last whole record as it is now, under a lock
// from there to the end and beyond; false, with nothing written, when the lock
// is not granted.
bool AppendEntryUnderLock(DosFile &file, const FileRecord &entry);
