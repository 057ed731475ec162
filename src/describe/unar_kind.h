// The DOS archives that The Unarchiver's programs (Debian's unar) read for
// the reader, ARJ, ARC (and PAK) and ZOO, told by their first bytes alone,
// and where those programs are: one rule for the reader's program, which
// starts them, and for the editor and vfedit add, which say so when they are
// not installed. ARJ by its header's mark (60 EA) and size, ZOO by its tag at
// offset 20, ARC and PAK by the mark 1A and a method byte.
#pragma once

#include <cstdint>
#include <string_view>

constexpr const char *UnarListProgram = "/usr/bin/lsar";
constexpr const char *UnarUnpackProgram = "/usr/bin/unar";

inline std::uint8_t HeadByte(std::string_view head, std::size_t i) {
    return i < head.size() ? static_cast<std::uint8_t>(head[i]) : 0;
}

inline bool IsArjHead(std::string_view head) {
    const unsigned arjHeader = HeadByte(head, 2) | HeadByte(head, 3) << 8;
    return HeadByte(head, 0) == 0x60 && HeadByte(head, 1) == 0xEA && arjHeader > 0 &&
           arjHeader <= 2600;
}

// An LHA header's method ("-lh5-", "-lzs-") behind its size and checksum: a
// level-0 header of 26 bytes begins as an ARC does, and libarchive reads it.
inline bool IsLhaHead(std::string_view head) {
    return HeadByte(head, 2) == '-' && HeadByte(head, 3) == 'l' &&
           (HeadByte(head, 4) == 'h' || HeadByte(head, 4) == 'z') && HeadByte(head, 6) == '-';
}

// True when the first bytes of a file mark it as one of these archives.
inline bool IsUnarArchive(std::string_view head) {
    if (IsArjHead(head)) return true;
    if (HeadByte(head, 20) == 0xDC && HeadByte(head, 21) == 0xA7 && HeadByte(head, 22) == 0xC4 &&
        HeadByte(head, 23) == 0xFD)
        return true;
    return HeadByte(head, 0) == 0x1A && HeadByte(head, 1) >= 1 && HeadByte(head, 1) <= 11 &&
           !IsLhaHead(head);
}
