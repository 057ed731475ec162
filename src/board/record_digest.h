// The digest of a FileRecord and the entry it holds. RecordDigest covers all
// 269 bytes, the bytes behind each text's length included, so two records of
// one digest are (all but surely) the same bytes: an interrupted removal finds
// how far it got by it, a list row tells whether the record behind it is still
// the one it showed.
//
// An entry is every byte of its record but the counters a board rewrites in
// place on an entry it keeps (Downloads, Points, ValidationStamp,
// ValidationPoints). A record that differs anywhere else — description,
// uploader, sizes, passwords, disk numbers, reserved bytes, the bytes behind a
// text — is another entry, however alike its name, path and upload time.
// Records of one entry (alike: equal but for those counters) are told apart
// by their places alone.
#pragma once

#include <cstdint>

#include "board/file_record.h"

std::uint64_t RecordDigest(const FileRecord &entry);

// True when two records hold one entry: equal but for the counters.
bool IsSameEntry(const FileRecord &a, const FileRecord &b);
// The digest of the record with its counters left out: two records of one
// digest hold (all but surely) one entry.
std::uint64_t EntryDigest(const FileRecord &entry);
