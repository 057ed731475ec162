#include "filebase/record_digest.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// A list keeps the digest of every row it loads, so this one takes the record
// eight bytes at a time, in two lanes that the processor works on side by
// side: the byte-wise digest of kit/digest.h would cost a 2000-row list more
// than half its loading again.
constexpr std::uint64_t Prime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t Prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t Prime3 = 0x165667B19E3779F9ull;

// Bytes in little-endian order, so a digest is the same on every host.
std::uint64_t WordAt(const unsigned char *bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = 0;
        for (int k = 7; k >= 0; --k)
            word = (word << 8) | bytes[k];
    }
    return word;
}

// Each step is one to one in the word and in the lane: records that differ
// within one word never share a digest, and the rotation carries every bit
// into the others.
std::uint64_t Round(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane + word * Prime2, 31) * Prime1;
}

std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= Prime2;
    x ^= x >> 29;
    x *= Prime3;
    return x ^ (x >> 32);
}

} // namespace

std::uint64_t RecordDigest(const FileRecord &entry) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(&entry);
    constexpr std::size_t Pairs = sizeof entry / 16; // 16, then 13 bytes left
    std::uint64_t even = Prime1, odd = Prime2;
    for (std::size_t p = 0; p < Pairs; ++p) {
        even = Round(even, WordAt(bytes + 16 * p));
        odd = Round(odd, WordAt(bytes + 16 * p + 8));
    }
    unsigned char last[16] = {};
    std::memcpy(last, bytes + 16 * Pairs, sizeof entry - 16 * Pairs);
    even = Round(even, WordAt(last));
    odd = Round(odd, WordAt(last + 8));
    return Mix(even ^ std::rotl(odd, 32));
}
