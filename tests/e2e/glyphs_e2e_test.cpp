// Control and high bytes of the board's texts on a real terminal: each shows
// as its CP437 glyph in a UTF-8 locale, and as "?" in the C locale (never as
// bytes the terminal would take for controls, nor as mojibake).
#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "support/test_board.h"

namespace {

TEST(GlyphsE2E, ControlAndHighBytesShowAsTheirGlyphs) {
    // Smiley, heart, note, sun, house, C cedilla, u umlaut, sharp s, degree,
    // guillemets, the blank of 255, then a letter to see where it all ends.
    const std::string name = "\x01\x03\x0E\x0F\x7F\x80\x81\xE1\xF8\xAE\xAF\x07\x08\x0A\x0D\x1BZ";
    struct Case {
        const char *Locale;
        const char *Shown;
    };
    const Case cases[] = {
        {"C.UTF-8", "☺♥♫☼⌂Çüß°«»•◘◙♪←Z"},
        {"C", "????????????????Z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Locale);
        TestBoard board;
        board.WriteAreas(1, {MakeArea(name, "C:\\FILES\\", "C:\\DATA\\A1")});
        TmuxSession tmux;
        PaneScreen s;
        ASSERT_TRUE(
            tmux.Start(board.Dir.Path, {VfeditBinary()},
                       {std::string("LANG=") + c.Locale, std::string("LC_ALL=") + c.Locale}))
            << tmux.Problem;
        ASSERT_TRUE(tmux.WaitForScreen(MenuShows, s)) << s.Picture();
        ASSERT_TRUE(tmux.SendKeys({"1"}));
        ASSERT_TRUE(tmux.WaitForText("Area Description", s)) << s.Picture();
        const std::string shown = c.Shown;
        EXPECT_EQ(s.TextAt(17, 9, 7) + s.TextAt(24, 9, static_cast<int>(name.size())),
                  "    1. " + shown)
            << s.Picture();
        // The frame after the row stands where it should: nothing moved it.
        EXPECT_EQ(s.At(65, 9).Text, std::string(c.Locale) == "C" ? "x" : "│");
        ASSERT_TRUE(tmux.SendKeys({"Escape"}));
        ASSERT_TRUE(tmux.WaitForScreen(MenuShows, s)) << s.Picture();
        ASSERT_TRUE(tmux.SendKeys({"Escape"}));
        int status = -1;
        ASSERT_TRUE(tmux.WaitForEnd(status, s)) << s.Picture();
        EXPECT_EQ(status, 1);
    }
}

} // namespace
