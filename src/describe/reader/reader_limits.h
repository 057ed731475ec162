// Inside the reader program: what it is told to keep to. The hard bounds (time,
// memory, output) are the host's, set by the editor before the program starts
// (host/bounded_child.h); these are the reading's own.
#pragma once

#include <cstddef>

struct ReaderLimits {
    std::size_t MemberBytes = 64 * 1024; // of the description member, the rest left unread
    int Members = 4096;                  // looked at before giving up
};
