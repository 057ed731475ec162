// A text laid out for a width: the lines of a refusal on a terminal, the
// too-small screen's mend. Lines break at a blank, the blank dropped, never
// inside a word: a word wider than the width stands on a line of its own,
// whole. Width counts characters of UTF-8 (a byte that continues a character
// takes no column). A text that fits is one line, as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The lines of text at most width columns wide; every line after the first
// begins with indent, which counts in its width.
std::vector<std::string> WrapAtWords(std::string_view text, std::size_t width,
                                     std::string_view indent = "");
