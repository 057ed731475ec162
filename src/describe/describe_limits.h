// The bounds on one reading of a description, and the moment it must be over
// by. Each part of the reader checks the deadline wherever it waits on the
// disk or on a decoder, and gives up (false) once it has passed.
//
// An archive is read in a child process (host/bounded_child.h) under the last four
// bounds: the child's address space and CPU time are capped by the host, what
// it passes back may be at most OutputBytes long, and the parent kills it at
// the deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

struct DescribeLimits {
    std::size_t MemberBytes = 64 * 1024;  // read of a FILE_ID.DIZ or DESC.SDI member
    int Members = 4096;                   // archive members looked at
    std::size_t LineBytes = 4096;         // kept of a line of FILES.BBS or DESCRIPT.ION
    std::chrono::milliseconds Time{3000}; // for the whole reading
    std::size_t OutputBytes = 64 * 1024;  // passed back by the child; more gives no description
    std::uint64_t ChildMemory = std::uint64_t(256) << 20; // the child's address space
    int ChildCpuSeconds = 3; // the child's CPU time (each program it starts too)
};

using DescribeDeadline = std::chrono::steady_clock::time_point;

inline bool PastDeadline(DescribeDeadline deadline) {
    return std::chrono::steady_clock::now() >= deadline;
}
