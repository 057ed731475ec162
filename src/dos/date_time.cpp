/*
 * Converts between DateTime and the packed 32-bit stamp, and judges stamps by unpacking them and
 * checking the fields against the calendar and the clock.
 */
#include "dos/date_time.h"

namespace {

// Each field keeps to its own bits, so a value out of range cannot spill into
// its neighbour.
std::uint32_t Field(int value, int bits, int shift) {
    // Masking happens before the shift: year 1979 gives -1, is kept as 127 and unpacks as 2107.
    return (static_cast<std::uint32_t>(value) & ((1u << bits) - 1)) << shift;
}

} // namespace

std::uint32_t PackTime(const DateTime &dt) {
    return Field(dt.Year - 1980, 7, 25) | Field(dt.Month, 4, 21) | Field(dt.Day, 5, 16) |
           Field(dt.Hour, 5, 11) | Field(dt.Min, 6, 5) | Field(dt.Sec / 2, 5, 0);
}

void UnpackTime(std::uint32_t packed, DateTime &dt) {
    dt.Year = static_cast<int>(packed >> 25) + 1980;
    dt.Month = static_cast<int>((packed >> 21) & 0x0F);
    dt.Day = static_cast<int>((packed >> 16) & 0x1F);
    dt.Hour = static_cast<int>((packed >> 11) & 0x1F);
    dt.Min = static_cast<int>((packed >> 5) & 0x3F);
    dt.Sec = static_cast<int>(packed & 0x1F) * 2;
}

bool IsRealDate(std::uint32_t packed) {
    DateTime dt;
    UnpackTime(packed, dt);
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked first because it indexes days below.
    if (dt.Month < 1 || dt.Month > 12 || dt.Day < 1) return false;
    const bool leap = (dt.Year % 4 == 0 && dt.Year % 100 != 0) || dt.Year % 400 == 0;
    return dt.Day <= days[dt.Month - 1] + (dt.Month == 2 && leap ? 1 : 0);
}

bool IsRealStamp(std::uint32_t packed) {
    DateTime dt;
    UnpackTime(packed, dt);
    // Five bits of half seconds can unpack to 60 or 62; valid seconds are even, so 58 is the
    // highest, and 59 packs as 29 and returns as 58.
    return IsRealDate(packed) && dt.Hour <= 23 && dt.Min <= 59 && dt.Sec <= 58;
}
