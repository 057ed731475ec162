// A 64-bit digest of a run of bytes (FNV-1a): the same bytes always give the
// same digest, and a change of any byte almost always another. It tells a
// record or a plan from a damaged or changed one; it is no defence against
// anyone who wants a collision.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint64_t DigestStart = 0xCBF29CE484222325ull;

// Carries on a digest over more bytes: DigestOfBytes(b, n) is
// MoreDigest(DigestStart, b, n).
constexpr std::uint64_t MoreDigest(std::uint64_t digest, const void *bytes, std::size_t size) {
    const auto *p = static_cast<const unsigned char *>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        digest ^= p[i];
        digest *= 0x100000001B3ull;
    }
    return digest;
}

constexpr std::uint64_t DigestOfBytes(const void *bytes, std::size_t size) {
    return MoreDigest(DigestStart, bytes, size);
}
