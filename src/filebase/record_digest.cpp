#include "filebase/record_digest.h"

#include <cstring>

// A list keeps the digest of every row it loads, so the digest must cost
// little beside reading the record: XXH3, compiled in from its header.
#define XXH_INLINE_ALL
#include <xxhash.h>

std::uint64_t RecordDigest(const FileRecord &entry) { return XXH3_64bits(&entry, sizeof entry); }

bool IsSameEntry(const FileRecord &a, const FileRecord &b) {
    return std::memcmp(&a.DosName, &b.DosName, sizeof a.DosName) == 0 &&
           std::memcmp(&a.FilePath, &b.FilePath, sizeof a.FilePath) == 0 &&
           std::memcmp(&a.UploadStamp, &b.UploadStamp, sizeof a.UploadStamp) == 0;
}

std::uint64_t EntryDigest(const FileRecord &entry) {
    // The three fields lie apart in the record: each is digested on its own,
    // seeded by the one before, which costs less than gathering them. The
    // stamp's bytes are read in the host's order: the digest is never kept
    // beyond the run that made it.
    std::uint32_t stamp;
    std::memcpy(&stamp, &entry.UploadStamp, sizeof stamp);
    const XXH64_hash_t name = XXH3_64bits_withSeed(&entry.DosName, sizeof entry.DosName, stamp);
    return XXH3_64bits_withSeed(&entry.FilePath, sizeof entry.FilePath, name);
}
