#include <gtest/gtest.h>

#include <string>

#include "describe/clean_text.h"

namespace {

using namespace std::string_literals;

TEST(CleanDescription, DropsControlsAndEscapesJoinsLinesAndCutsAtAWord) {
    const std::string sixty(60, 'x');
    struct Case {
        std::string Raw;
        std::size_t Width;
        std::string Cleaned;
    } cases[] = {
        {"Doom shareware", 80, "Doom shareware"},
        {"  Two\r\nlines \r\n\r\n  and\tmore  \n", 80, "Two lines and more"},
        // Colour codes and a cursor move around CP437 box characters.
        {"\x1b[1;33;44m\xDA\xC4\xC4\xBF\x1b[0m\r\n\xB3 DOOM \xB3\x1b[2J\r\n\xC0\xC4\xC4\xD9", 80,
         "\xDA\xC4\xC4\xBF \xB3 DOOM \xB3 \xC0\xC4\xC4\xD9"},
        {"a\x1b"
         "7b\x1b(Bc\x1b[?25ld\x1b",
         80, "abcd"}, // ESC 7, ESC ( B, a private CSI, a lone ESC
        {"a\x1b[12;"
         "\xB0"
         "b",
         80,
         "a\xB0"
         "b"}, // a sequence broken by a byte outside it
        {"bell\x07 and nul\x00 and del\x7F."s, 80, "bell and nul and del."},
        {"Shown\x1A"
         "SAUCE00 behind the end of text",
         80, "Shown"},
        // Longer than the width: cut at the last blank within it.
        {sixty + " twelve chars and more", 80, sixty + " twelve chars and"},
        {sixty + " nineteen characters more", 80, sixty + " nineteen characters"}, // a blank at 80
        {std::string(100, 'w'), 80, std::string(80, 'w')}, // one word longer than the width
        {"\x1b[0m \r\n \x1b[5m", 80, ""},
        // String sequences go whole, with the text they carry.
        {"\x1b]0;EVIL TITLE\x07Real description", 80, "Real description"},
        {"\x1b]8;;http://x.example/\x1b\\link\x1b]8;;\x1b\\ text", 80, "link text"},
        {"a\x1bPq#0;2;0;0;0#0~~\x1b\\b", 80, "ab"}, // DCS (sixel)
        {"a\x1b_Gf=100;AAAA\x1b\\b\x1bXsos\x1b\\c\x1b^pm\x07"
         "d",
         80, "abcd"},                        // APC, SOS, PM
        {"a\x1b]2;title\x1b[1mb", 80, "ab"}, // ended by the next sequence
        {"Kept\x1b]0;never ended, the rest of it", 80, "Kept"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CleanDescription(c.Raw, c.Width), c.Cleaned) << c.Raw;
}

} // namespace
