#include "filebase/record_digest.h"

#include <cstring>

#include "kit/digest.h"

std::uint64_t RecordDigest(const FileRecord &entry) { return DigestOfBytes(&entry, sizeof entry); }

bool IsSameEntry(const FileRecord &a, const FileRecord &b) {
    return std::memcmp(&a.DosName, &b.DosName, sizeof a.DosName) == 0 &&
           std::memcmp(&a.FilePath, &b.FilePath, sizeof a.FilePath) == 0 &&
           std::memcmp(&a.UploadStamp, &b.UploadStamp, sizeof a.UploadStamp) == 0;
}
