#include "filebase/record_digest.h"

#include "kit/digest.h"

std::uint64_t RecordDigest(const FileRecord &entry) { return DigestOfBytes(&entry, sizeof entry); }
