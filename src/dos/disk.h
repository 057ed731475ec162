// Free space of a DOS drive, 64-bit: statvfs of the drive's root.
#pragma once

#include <cstdint>

// Drive 0 is the current drive, 1 = A .. 26 = Z. -1 when there is no such drive.
std::int64_t DiskFree(int drive);
