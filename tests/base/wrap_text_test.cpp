/*
 * Runs WrapAtWords over a table of texts, widths and indents, and requires the returned lines to
 * match the listed ones exactly.
 */
#include "base/wrap_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WrapText, LinesBreakAtABlankAndNeverInsideAWord) {
    struct Case {
        const char *Name;
        std::string Text;
        // Counted in characters, not bytes: three two-byte letters and " bb" take nine bytes but
        // fit a width of 6.
        std::size_t Width;
        // Put before every line but the first, and part of the width: "type 'vt999' is not" has 19
        // characters and would fit in 20, but the indent makes it 21, so "not" moves down.
        std::string Indent;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"fits", "vfedit: TERM is not set", 40, "  ", {"vfedit: TERM is not set"}},
        {"exactly the width", "abc def", 7, "", {"abc def"}},
        {"one past the width", "abc defg", 7, "", {"abc", "defg"}},
        {"indented after the first",
         "vfedit: terminal type 'vt999' is not known",
         20,
         "  ",
         {"vfedit: terminal", "  type 'vt999' is", "  not known"}},
        {"a word wider than the width stands whole",
         "run TERM=xterm-256color vfedit",
         10,
         "",
         {"run", "TERM=xterm-256color", "vfedit"}},
        {"UTF-8 counts characters",
         "\xc3\xa4\xc3\xa4\xc3\xa4 bb",
         6,
         "",
         {"\xc3\xa4\xc3\xa4\xc3\xa4 bb"}},
        {"a run of blanks kept inside a line", "a  b cc", 4, "", {"a  b", "cc"}},
        {"no blank carried to the next line", "aa  bb", 3, "", {"aa", "bb"}},
        {"empty", "", 10, "", {""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WrapAtWords(c.Text, c.Width, c.Indent), c.Lines);
    }
}

} // namespace
