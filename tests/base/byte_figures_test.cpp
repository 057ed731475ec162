// Byte counts fitted to their places.
#include <gtest/gtest.h>

#include "base/byte_figures.h"

TEST(ByteCountText, FiguresFitTheirPlaceAndLongerOnesAreScaled) {
    struct Case {
        std::int64_t Bytes;
        int Places;
        const char *Text;
    };
    const std::int64_t lowest = -9223372036854775807 - 1;
    const Case cases[] = {
        {0, 10, "0 Bytes"},
        {-1, 10, "-1 Bytes"},
        {9999999999, 10, "9999999999 Bytes"},
        {10000000000, 10, "9.3 GiB"},
        {85740617728, 10, "79.8 GiB"}, // cut, not rounded
        {2000000000000, 10, "1.8 TiB"},
        {std::int64_t{3} << 40, 10, "3.0 TiB"},
        {(std::int64_t{1024} << 30) - 1, 10, "1023.9 GiB"},
        {(std::int64_t{1024} << 30) - 1, 9, "0.9 TiB"}, // one place short: the next unit
        {999999999, 9, "999999999 Bytes"},
        {1000000000, 9, "953.6 MiB"},
        {-10000000000, 10, "-9.3 GiB"},
        {9223372036854775807, 10, "7.9 EiB"},
        {lowest, 10, "-8.0 EiB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ByteCountText(c.Bytes, c.Places, " Bytes"), c.Text) << c.Bytes;
    EXPECT_EQ(ByteCountText(1234, 10), "1234");
}

// Rounded up, a required space never reads as less than it is; a place of
// seven (a list's size column) drops the tenth where it would not fit.
TEST(ByteCountText, RoundsUpWhenAskedAndFitsSevenPlaces) {
    struct Case {
        std::int64_t Bytes;
        int Places;
        Rounding Round;
        const char *Text;
    };
    const std::int64_t gib = std::int64_t{1} << 30;
    const Case cases[] = {
        {9999999999, 10, Rounding::Up, "9999999999 Bytes"},
        {10000000000, 10, Rounding::Up, "9.4 GiB"},    // 9.31 up
        {10 * gib, 10, Rounding::Up, "10.0 GiB"},      // exact: nothing to round
        {10 * gib + 1, 10, Rounding::Up, "10.1 GiB"},  // a byte more is a tenth more
        {1024 * gib - 1, 10, Rounding::Up, "1.0 TiB"}, // 1023.99 up is 1024.0: the next unit
        {1024 * gib - 1, 10, Rounding::Down, "1023.9 GiB"},
        {99999999999999, 14, Rounding::Down, "99999999999999 Bytes"},
        {123456789012345, 14, Rounding::Down, "112.2 TiB"}, // 112.28 cut
        {123456789012345, 14, Rounding::Up, "112.3 TiB"},
        {1073741824, 7, Rounding::Down, "1.0 GiB"},
        {2147483647, 7, Rounding::Down, "1.9 GiB"},
        {1000000000, 7, Rounding::Down, "953 MiB"}, // 953.6 MiB is too wide
        {12345678901, 7, Rounding::Down, "11 GiB"}, // 11.49: no room for the tenth
        {999 * gib, 7, Rounding::Down, "999 GiB"},
        {1023 * gib, 7, Rounding::Down, "0.9 TiB"}, // four digits take the next unit
        {-2147483647 - 1, 7, Rounding::Down, "-2 GiB"},
        {-1000000000, 7, Rounding::Down, "-1 GiB"}, // never "-0"
    };
    for (const Case &c : cases)
        EXPECT_EQ(ByteCountText(c.Bytes, c.Places, " Bytes", c.Round), c.Text)
            << c.Bytes << " in " << c.Places;
}

// Up to nine digits as they are, blanks in front to seven places; ten and
// more scaled into the seven.
TEST(SizeColumnText, SevenPlacesForEveryFigureOfTenDigitsOrMore) {
    const std::pair<const char *, const char *> cases[] = {
        {"0", "      0"},           {"-5", "     -5"},          {"1234567", "1234567"},
        {"12345678", "12345678"},   {"999999999", "999999999"}, {"1073741824", "1.0 GiB"},
        {"3000000000", "2.7 GiB"},  {"12345678901", " 11 GiB"}, {"-2147483648", " -2 GiB"},
        {"-1000000000", " -1 GiB"},
    };
    for (const auto &[decimal, text] : cases)
        EXPECT_EQ(SizeColumnText(decimal), text) << decimal;
}
