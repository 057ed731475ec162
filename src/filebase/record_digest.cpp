#include "filebase/record_digest.h"

// A list keeps the digest of every row it loads, so the digest must cost
// little beside reading the record: XXH3, compiled in from its header.
#define XXH_INLINE_ALL
#include <xxhash.h>

std::uint64_t RecordDigest(const FileRecord &entry) { return XXH3_64bits(&entry, sizeof entry); }
