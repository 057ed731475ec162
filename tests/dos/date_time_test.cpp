/*
 * Checks the packing of a date and time into 32 bits and back. The high word holds the years since
 * 1980, the month and the day; the low word holds hour, minute and half the seconds, so an odd
 * second comes back one lower.
 */
#include <gtest/gtest.h>

#include "dos/date_time.h"

namespace {

struct PackCase {
    DateTime In;
    std::uint32_t Packed;
    DateTime Out; // what unpacking gives back
};

// In the last row March gives 3 << 21 and day 5 gives 5 << 16, together 0x00650000; the single
// second halves to 0.
const PackCase PackCases[] = {
    {{1980, 1, 1, 0, 0, 0}, 0x00210000, {1980, 1, 1, 0, 0, 0}},
    {{1999, 12, 31, 23, 59, 58},
     (19u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u,
     {1999, 12, 31, 23, 59, 58}},
    // An odd second packs one lower.
    {{2024, 2, 29, 12, 34, 57},
     (44u << 25) | (2u << 21) | (29u << 16) | (12u << 11) | (34u << 5) | 28u,
     {2024, 2, 29, 12, 34, 56}},
    {{2107, 12, 31, 23, 59, 59}, 0xFF9FBF7D, {2107, 12, 31, 23, 59, 58}},
    {{1980, 3, 5, 0, 0, 1}, 0x00650000, {1980, 3, 5, 0, 0, 0}},
};

TEST(PackedDateTime, PacksAndUnpacksByTheFatRule) {
    for (const PackCase &c : PackCases) {
        SCOPED_TRACE(testing::Message() << c.In.Year << "-" << c.In.Month << "-" << c.In.Day << " "
                                        << c.In.Hour << ":" << c.In.Min << ":" << c.In.Sec);
        EXPECT_EQ(PackTime(c.In), c.Packed);
        DateTime back{};
        UnpackTime(c.Packed, back);
        EXPECT_EQ(back.Year, c.Out.Year);
        EXPECT_EQ(back.Month, c.Out.Month);
        EXPECT_EQ(back.Day, c.Out.Day);
        EXPECT_EQ(back.Hour, c.Out.Hour);
        EXPECT_EQ(back.Min, c.Out.Min);
        EXPECT_EQ(back.Sec, c.Out.Sec);
    }
}

TEST(PackedDateTime, DateWordZeroIsMonthAndDayZeroOf1980) {
    DateTime dt{};
    UnpackTime(0x0000BF7D, dt); // 23:59:58 in the time word
    EXPECT_EQ(dt.Year, 1980);
    EXPECT_EQ(dt.Month, 0);
    EXPECT_EQ(dt.Day, 0);
    EXPECT_EQ(dt.Hour, 23);
    EXPECT_EQ(dt.Min, 59);
    EXPECT_EQ(dt.Sec, 58);
}

// The minute has six bits, 0 to 63, so 64 leaves 0 there and the hour stays 5.
TEST(PackedDateTime, AFieldOutOfRangeStaysInItsOwnBits) {
    // Minute 64 would carry into the hour if added rather than masked.
    EXPECT_EQ(PackTime({1980, 1, 1, 5, 64, 0}), PackTime({1980, 1, 1, 5, 0, 0}));
}

} // namespace
