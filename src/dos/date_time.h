// Packed date-time, the FAT directory-entry format: time in the low word
// (hour * 2048 + minute * 32 + second / 2), date in the high word
// ((year - 1980) * 512 + month * 32 + day). Pack and unpack by that rule only.
#pragma once

#include <cstdint>

struct DateTime {
    int Year, Month, Day, Hour, Min, Sec;
};

std::uint32_t PackTime(const DateTime &dt);
void UnpackTime(std::uint32_t packed, DateTime &dt);

// The stamp's date is a day of the calendar: a month of 1 to 12, a day within it.
bool IsRealDate(std::uint32_t packed);
// The same of its time too, an hour to 23, minutes and seconds to 59: a
// stamp the board's software could have written. A stamp of 0 (not set)
// holds none.
bool IsRealStamp(std::uint32_t packed);
