// Writing entries into a data file that other programs write too: while a
// form is open the board appends entries and raises an entry's Downloads, and
// a second editor may delete rows. Each write takes its lock (dos/locks.h)
// for as long as the write takes, never while a form waits, and acts on the
// file as it is under that lock.
//
// An edited entry goes back onto its record as the record is now, read again
// under a lock: only the fields the operator changed (where the edited entry
// differs from the baseline, the copy read when its form opened) go in, so
// what another program wrote into the other fields is kept; a field both
// changed takes the operator's value. A text field counts whole: its length
// byte and every byte behind it.
//
// Which record is the entry's is told by what the form knew when it opened
// (LoadedEntry): its place, its bytes, and the places and bytes of the
// records alike it (equal but for the counters a board rewrites:
// record_digest.h), for entries alike are two entries. A record holding
// exactly the baseline's bytes is the entry: at its place, or elsewhere when
// it is the only one (a removal moved it). A record that holds the entry with
// other counters (a download) is taken only at its place and only when no
// record alike can have moved into it; a record changed anywhere else holds
// another entry. Where the file admits two readings nothing is written
// (Ambiguous); where no record holds the entry, or it moved and was rewritten,
// nothing is written either (Changed). The edit always goes into the bytes of
// the record it is written onto.
#pragma once

#include <cstdint>
#include <vector>

#include "board/file_record.h"
#include "dos/files.h"

// A record alike the entry when its form opened: where it stood, and its
// RecordDigest.
struct AlikeRecord {
    std::int64_t Record;
    std::uint64_t Digest;
};

struct LoadedEntry {
    std::int64_t Record = 0; // counted from 0
    FileRecord Baseline{};
    std::vector<AlikeRecord> Alike; // the other records of its entry, ascending
};

// Fills loaded.Alike from the file as it is now (read, no lock taken): the
// form opens on loaded.Record holding loaded.Baseline.
void FindAlikeRecords(DosFile &file, LoadedEntry &loaded);

enum class WriteBackResult {
    Written,          // the operator's fields are in the record
    WrittenOverOther, // so, and one of them replaced what another program wrote meanwhile
    Moved,            // written, onto the record the entry stands at now, another place
    InUse,            // the lock was not granted: nothing written
    Changed,          // the entry is gone or moved rewritten: nothing written
    Ambiguous,        // records alike leave two readings: nothing written
};

// written receives the record as the file holds it afterwards, and at its
// place (when written).
WriteBackResult WriteBackEntry(DosFile &file, const LoadedEntry &loaded, const FileRecord &edited,
                               FileRecord &written, std::int64_t &at);

// Appends entry behind the file's last whole record as it is now, under a lock
// from there to the end and beyond; false, with nothing written, when the lock
// is not granted.
bool AppendEntryUnderLock(DosFile &file, const FileRecord &entry);
// The same for the new entry of a file that had none (the offline import):
// under that lock its DOS name is looked up again in the file as it is then,
// once, and a record that has it (entered meanwhile by the board, another
// editor or `vfedit add`) keeps the entry out.
enum class NewEntryAppend { Appended, InUse, EnteredMeanwhile };
NewEntryAppend AppendNewEntryUnderLock(DosFile &file, const FileRecord &entry);
