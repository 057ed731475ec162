// Free space, 64-bit: statvfs of a drive's root, or of the directory a DOS
// path names (which may lie on another filesystem than its drive's root: a
// second disk mounted, or linked, into the drive).
#pragma once

#include <cstdint>
#include <string_view>

// Drive 0 is the current drive, 1 = A .. 26 = Z. -1 when there is no such drive.
std::int64_t DiskFree(int drive);
// The free space of the filesystem that holds the directory a name written
// directly behind dosPath would lie in ("C:\FILES\" itself); -1 when that
// directory cannot be reached.
std::int64_t DirectoryFree(std::string_view dosPath);
