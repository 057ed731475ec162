// The bounds on one reading of a description, and the moment it must be over
// by. Each part of the reader checks the deadline wherever it waits on the
// disk or on a decoder, and gives up (false) once it has passed.
#pragma once

#include <chrono>
#include <cstddef>

struct DescribeLimits {
    std::size_t MemberBytes = 64 * 1024;  // read of a FILE_ID.DIZ or DESC.SDI member
    int Members = 4096;                   // archive members looked at
    std::size_t LineBytes = 4096;         // kept of a line of FILES.BBS or DESCRIPT.ION
    std::chrono::milliseconds Time{3000}; // for the whole reading
};

using DescribeDeadline = std::chrono::steady_clock::time_point;

inline bool PastDeadline(DescribeDeadline deadline) {
    return std::chrono::steady_clock::now() >= deadline;
}
