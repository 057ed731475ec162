/*
 * Appends archive headers and member bytes to one growing string, whose size is therefore the
 * offset of whatever comes next. The ZOO writer stores such offsets to chain its entries; the ARC
 * writer stores none, as each member's bytes follow its header directly. Both write numbers
 * through PutLittle and checksums through Crc16.
 */
#include "mkboard/dos_archives.h"

#include <cstdint>

namespace {

// Lowest byte first: 0x5A21 in 2 bytes gives 21 5A. At most 4 bytes, since a shift by 32 is
// undefined.
void PutLittle(std::string &out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// CRC-16 as ZOO keeps it (that of ARC).
std::uint16_t Crc16(const std::string &bytes) {
    std::uint16_t sum = 0;
    for (const char c : bytes) {
        sum ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            sum = sum & 1 ? (sum >> 1) ^ 0xA001 : sum >> 1;
    }
    return sum;
}

} // namespace

std::string ZooArchive(const DosArchiveMembers &members) {
    // Start is the size of all that precedes the first entry (20 + 4 + 4 + 4 + 2), EntryBytes that
    // of one entry with its 13-byte name; adding or dropping a field below has to change them too.
    constexpr std::uint32_t Tag = 0xFDC4A7DC, Start = 34, EntryBytes = 51;
    std::string out("ZOO 2.10 Archive.\x1A\0\0", 20);
    PutLittle(out, Tag, 4);
    PutLittle(out, Start, 4);
    PutLittle(out, static_cast<std::uint32_t>(-static_cast<std::int32_t>(Start)), 4);
    out += "\x02";
    out += '\0';
    auto entry = [&](std::uint32_t next, std::uint32_t data, const std::string &bytes,
                     const std::string &name) {
        PutLittle(out, Tag, 4);
        out += "\x01"; // entry type
        out += '\0';   // stored
        PutLittle(out, next, 4);
        PutLittle(out, data, 4);
        PutLittle(out, 0x5A21, 2); // date
        PutLittle(out, 0, 2);      // time
        PutLittle(out, Crc16(bytes), 2);
        PutLittle(out, static_cast<std::uint32_t>(bytes.size()), 4);
        PutLittle(out, static_cast<std::uint32_t>(bytes.size()), 4);
        out += std::string("\x01\x00\x00\x00", 4); // version, not deleted, structure
        PutLittle(out, 0, 4);                      // no comment
        PutLittle(out, 0, 2);
        out += name + std::string(13 - name.size(), '\0');
    };
    for (const auto &[name, bytes] : members) {
        // Taken before the entry is appended: the first member's bytes start at 34 + 51 = 85, and
        // if there are 10 of them the next entry is at 95.
        const auto data = static_cast<std::uint32_t>(out.size() + EntryBytes);
        entry(data + static_cast<std::uint32_t>(bytes.size()), data, bytes, name);
        out += bytes;
    }
    entry(0, 0, "", "");
    return out;
}

std::string ArcArchive(const DosArchiveMembers &members) {
    std::string out;
    for (const auto &[name, bytes] : members) {
        out += "\x1A\x02";
        out += name + std::string(13 - name.size(), '\0');
        PutLittle(out, static_cast<std::uint32_t>(bytes.size()), 4);
        PutLittle(out, 0x5A21, 2); // date
        PutLittle(out, 0, 2);      // time
        PutLittle(out, Crc16(bytes), 2);
        PutLittle(out, static_cast<std::uint32_t>(bytes.size()), 4);
        out += bytes;
    }
    // The explicit length keeps the zero, at which a plain literal would end.
    out += std::string("\x1A\0", 2);
    return out;
}
