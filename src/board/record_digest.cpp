#include "board/record_digest.h"

#include <cstring>

// A list keeps the digest of every row it loads, so the digest must cost
// little beside reading the record: XXH3, compiled in from its header.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

// The record with the counters a board rewrites set to zero.
FileRecord WithoutCounters(const FileRecord &entry) {
    FileRecord kept = entry;
    kept.Downloads.Set(0);
    kept.Points.Set(0);
    kept.ValidationStamp.Set(0);
    kept.ValidationPoints.Set(0);
    return kept;
}

} // namespace

std::uint64_t RecordDigest(const FileRecord &entry) {
    return XXH3_64bits(&entry, sizeof entry);
}

bool IsSameEntry(const FileRecord &a, const FileRecord &b) {
    const FileRecord ka = WithoutCounters(a), kb = WithoutCounters(b);
    return std::memcmp(&ka, &kb, sizeof ka) == 0;
}

std::uint64_t EntryDigest(const FileRecord &entry) {
    const FileRecord kept = WithoutCounters(entry);
    return XXH3_64bits(&kept, sizeof kept);
}
