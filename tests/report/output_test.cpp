// The reports' text writers agree with the plain ones they stand in for:
// the board's texts with the screen's glyphs, numbers right-aligned.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kit/cp437.h"
#include "report/output.h"

namespace {

TEST(ReportOutput, BoardTextsTakeTheScreensGlyphsWhereverTheyStand) {
    // A glyph byte at every place of texts up to twice the eight bytes done at once.
    for (std::size_t length = 1; length <= 17; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (const char glyph : {'\x01', '\x7F', '\x82', '\xFF', '\x00'}) {
                std::string text(length, 'a');
                text[at] = glyph;
                SCOPED_TRACE(testing::Message() << length << " bytes, glyph at " << at);
                EXPECT_EQ(BoardText(text, false), Cp437ToUtf8(text));
                EXPECT_EQ(BoardText(text, true), text);
            }
    EXPECT_EQ(BoardText("", false), "");
    EXPECT_EQ(BoardText("Plain ASCII text, longer than eight", false),
              "Plain ASCII text, longer than eight");
}

TEST(ReportOutput, NumbersRightAlignedInTheirWidth) {
    const std::int64_t numbers[] = {0,       7,          10,          99,        100,
                                    12345,   2147483647, -2147483648, -5,        1000000,
                                    1 << 30, 9999999999, 12345678901, INT64_MIN, INT64_MAX};
    for (const std::int64_t n : numbers)
        for (const std::size_t width : {0u, 1u, 10u, 22u}) {
            SCOPED_TRACE(testing::Message() << n << " in " << width);
            std::string text = std::to_string(n);
            if (text.size() < width) text.insert(0, width - text.size(), ' ');
            std::string put;
            AppendNumberIn(put, n, width);
            EXPECT_EQ(put, text);
        }
}

} // namespace
