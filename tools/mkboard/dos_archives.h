// ZOO and ARC archives of stored members, written byte by byte for the tests:
// no Debian package writes ZOO, and arc takes long over a great many members.
// Members are names (8.3, at most 12 characters) and bytes, in the order
// given, each with the CRC-16 its archive keeps.
#pragma once

#include <string>
#include <utility>
#include <vector>

using DosArchiveMembers = std::vector<std::pair<std::string, std::string>>;

// The text header and tag, then one directory entry per member followed by
// its bytes, and an empty entry at the end of the chain.
std::string ZooArchive(const DosArchiveMembers &members);
// Each member's mark (1A), method 2 (stored), name, sizes, stamp and CRC-16,
// then its bytes; the end mark (1A 00).
std::string ArcArchive(const DosArchiveMembers &members);
