#include "board/record_digest.h"

#include <cstring>

// A list keeps the digest of every row it loads, so the digest must cost
// little beside reading the record: XXH3, compiled in from its header.
#define XXH_INLINE_ALL
#include <xxhash.h>

std::uint64_t RecordDigest(const FileRecord &entry) {
    return XXH3_64bits(&entry, sizeof entry);
}

bool IsSameEntry(const FileRecord &a, const FileRecord &b) {
    return std::memcmp(&a.DosName, &b.DosName, sizeof a.DosName) == 0 &&
           std::memcmp(&a.FilePath, &b.FilePath, sizeof a.FilePath) == 0 &&
           std::memcmp(&a.UploadStamp, &b.UploadStamp, sizeof a.UploadStamp) == 0;
}

std::uint64_t EntryDigest(const FileRecord &entry) {
    constexpr std::size_t name = sizeof entry.DosName, path = sizeof entry.FilePath;
    unsigned char bytes[name + path + sizeof entry.UploadStamp];
    std::memcpy(bytes, &entry.DosName, name);
    std::memcpy(bytes + name, &entry.FilePath, path);
    std::memcpy(bytes + name + path, &entry.UploadStamp, sizeof entry.UploadStamp);
    return XXH3_64bits(bytes, sizeof bytes);
}
