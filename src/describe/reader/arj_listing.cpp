/*
 * Walks an ARJ archive's headers to find the first description member, giving its place among the
 * entries and its checksum without unpacking anything. ReadHeader moves the shared position at
 * behind each header, and FindArjMember then skips the packed data to reach the next one. A
 * damaged header or the archive's end stops the walk with false, and index and crc are set only on
 * success.
 */
#include "describe/reader/arj_listing.h"

#include <unistd.h>

#include <string>
#include <string_view>

#include "describe/reader/member_name.h"

namespace {

constexpr unsigned MaxHeader = 2600;

// Lowest byte first: 60 EA reads as 0xEA60. The caller must make sure that at + size lies within
// bytes.
std::uint32_t Little(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// A short read counts as failure, so a truncated archive is noticed here; pread leaves the
// descriptor's own offset alone.
bool ReadAt(int fd, off_t at, std::size_t size, std::string &bytes) {
    bytes.assign(size, '\0');
    return ::pread(fd, bytes.data(), size, at) == static_cast<ssize_t>(size);
}

// One header at at: its basic part into basic (empty at the archive's end) and
// the position behind its extended headers; false when it is damaged.
bool ReadHeader(int fd, off_t &at, std::string &basic) {
    std::string bytes;
    if (!ReadAt(fd, at, 4, bytes) || Little(bytes, 0, 2) != 0xEA60) return false;
    const unsigned size = Little(bytes, 2, 2);
    at += 4;
    basic.clear();
    if (size == 0) return true;
    // The six bytes more are four that are skipped and the two-byte size of the first extended
    // header.
    if (size > MaxHeader || !ReadAt(fd, at, size + 6, basic)) return false;
    at += size + 4;
    for (unsigned extended = Little(basic, size + 4, 2); extended != 0;) {
        // at stands on a size field: a size of 10 moves it 2 + 10 + 4 = 16 bytes, to the next size
        // field.
        at += 2 + extended + 4;
        std::string next;
        if (!ReadAt(fd, at, 2, next)) return false;
        extended = Little(next, 0, 2);
    }
    // Passes the zero size that ends the chain.
    at += 2;
    basic.resize(size);
    return true;
}

} // namespace

bool FindArjMember(int fd, int members, long long &index, std::uint32_t &crc) {
    constexpr std::size_t FixedPart = 30;
    off_t at = 0;
    std::string basic;
    if (!ReadHeader(fd, at, basic) || basic.empty()) return false; // the archive's own
    for (long long entry = 0; entry < members; ++entry) {
        if (!ReadHeader(fd, at, basic) || basic.size() < FixedPart) return false;
        // The first byte gives the length of the fixed part, behind which the name starts; the
        // check keeps substr within the header.
        const std::size_t first = static_cast<std::uint8_t>(basic[0]);
        if (first < FixedPart || first >= basic.size()) return false;
        const std::string_view rest = std::string_view(basic).substr(first);
        const std::string_view name = rest.substr(0, rest.find('\0'));
        const auto type = static_cast<std::uint8_t>(basic[6]);
        if ((type == 0 || type == 1) && IsDescriptionName(name)) {
            index = entry;
            crc = Little(basic, 20, 4);
            return true;
        }
        // Without this step the next header would be looked for inside this member's packed data.
        at += Little(basic, 12, 4);
    }
    return false;
}
