// The reports' text writers agree with the plain ones they stand in for:
// the board's texts with the screen's glyphs, numbers right-aligned.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "base/cp437.h"
#include "board/data_file.h"
#include "commands/output.h"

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

// Every byte that JSON escapes or CSV quotes for, at every place of texts up
// to twice the eight bytes looked at at once: the JSON parses back to the
// screen's glyphs, the CSV field is quoted exactly when it must be.
TEST(ReportOutput, JsonAndCsvTextsWhateverByteStandsWhere) {
    for (std::size_t length = 1; length <= 17; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (const char special : {',', '"', '\\', '\r', '\n', '\x01', '\x00', '\x82', 'z'}) {
                std::string text(length, 'a');
                text[at] = special;
                SCOPED_TRACE(testing::Message()
                             << length << " bytes, " << int(special) << " at " << at);
                std::string out(2 + JsonBytes * length, '\0');
                out.resize(static_cast<std::size_t>(PutJsonText(out.data(), text) - out.data()));
                EXPECT_EQ(nlohmann::json::parse(out), Cp437ToUtf8(text)) << out;
                std::string field(2 + 2 * Utf8Bytes * length, '\0');
                field.resize(
                    static_cast<std::size_t>(PutCsvText(field.data(), text, true) - field.data()));
                const bool quoted =
                    std::string_view(",\"\r\n").find(special) != std::string_view::npos;
                std::string expected = text;
                if (quoted) {
                    for (std::size_t k = expected.find('"'); k != std::string::npos;
                         k = expected.find('"', k + 2))
                        expected.insert(k, 1, '"');
                    expected = '"' + expected + '"';
                }
                EXPECT_EQ(field, expected);
            }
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

// Every packed date there is, whatever the time beside it: as the screens
// show it, and year, month and day as scripts sort them.
TEST(ReportOutput, DatesOfEveryStampAsTheScreensShowThemAndAsScriptsSortThem) {
    for (std::uint32_t date = 0; date < 65536; ++date) {
        const std::uint32_t stamp = date << 16 | (date * 40503u & 0xFFFF);
        char out[16];
        ASSERT_EQ(std::string(out, PutShownDate(out, stamp)), DateText(stamp)) << date;
        char iso[16];
        std::snprintf(iso, sizeof iso, "%04u-%02u-%02u", 1980 + (date >> 9), (date >> 5) & 15,
                      date & 31);
        ASSERT_EQ(std::string(out, PutIsoDate(out, stamp)), iso) << date;
    }
}

} // namespace
