// A description as the board keeps it, from the raw code-page-437 text of a
// FILE_ID.DIZ or of a list's line: the text ends at the first Ctrl+Z (the DOS
// end of text, behind which an ANSI drawing keeps its metadata); ANSI escape
// sequences (colour codes and cursor moves), string sequences with their text
// (a window title ESC ] ... BEL or ESC ] ... ESC \, DCS, SOS, PM, APC; one
// never ended runs to the end) and other control bytes are dropped; line ends, tabs and runs of
// blanks become one blank, none at either end; a text longer than width is cut at the last whole
// word within width characters, or at width when its first word alone is longer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::string CleanDescription(std::string_view raw, std::size_t width);
