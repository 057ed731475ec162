// The digest of a FileRecord: all its 269 bytes, the bytes behind each text's
// length included, so two records with one digest are (all but surely) the
// same bytes. A record is told from another by it without keeping a copy: an
// interrupted removal finds how far it got, a list row can tell whether the
// record behind it is still the one it showed. Where a record may have been
// rewritten by the board, the entry it holds is told by IsSameEntry, or by
// EntryDigest where only a digest of what stood there is kept.
#pragma once

#include <cstdint>

#include "board/file_record.h"

std::uint64_t RecordDigest(const FileRecord &entry);

// True when two records are one entry, whatever else changed in it: their
// DosName, FilePath and UploadStamp bytes are equal. The board never renames
// an entry nor changes when it was uploaded — a download rewrites other
// fields — and an upload of a file of the same name is another entry,
// uploaded at another time.
bool IsSameEntry(const FileRecord &a, const FileRecord &b);
// The digest of those bytes: two records of one digest are (all but surely)
// one entry.
std::uint64_t EntryDigest(const FileRecord &entry);
