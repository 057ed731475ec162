#include "describe/archive_signs.h"

#include <cstdint>

#include "describe/unar_kind.h"

namespace {

std::uint8_t At(std::string_view bytes, std::size_t k) {
    return k < bytes.size() ? static_cast<std::uint8_t>(bytes[k]) : 0;
}

// A tar header: its checksum, the sum of its bytes with the checksum field
// taken as blanks, as the octal number in that field (signed sums too, as
// old programs wrote them).
bool IsTarHeader(std::string_view head) {
    constexpr std::size_t Field = 148, FieldBytes = 8;
    if (head.size() < 512) return false;
    long unsignedSum = 0, signedSum = 0;
    for (std::size_t k = 0; k < 512; ++k) {
        const bool field = k >= Field && k < Field + FieldBytes;
        unsignedSum += field ? ' ' : At(head, k);
        signedSum += field ? ' ' : static_cast<signed char>(head[k]);
    }
    long recorded = 0;
    std::size_t k = Field;
    while (k < Field + FieldBytes && (head[k] == ' ' || head[k] == '\0'))
        ++k;
    const std::size_t digits = k;
    while (k < Field + FieldBytes && head[k] >= '0' && head[k] <= '7')
        recorded = recorded * 8 + (head[k++] - '0');
    return k > digits && (recorded == unsignedSum || recorded == signedSum);
}

} // namespace

bool MayBeArchive(std::string_view head) {
    static constexpr std::string_view Starts[] = {
        "PK",
        "MZ",
        "\x7F"
        "ELF",
        "Rar!",
        "7z\xBC\xAF\x27\x1C",
        "MSCF",
        "\x1F\x8B",
        "BZh",
        "\xFD"
        "7zXZ",
    };
    for (const std::string_view start : Starts)
        if (head.starts_with(start)) return true;
    return IsLhaHead(head) || IsUnarArchive(head) || IsTarHeader(head);
}
