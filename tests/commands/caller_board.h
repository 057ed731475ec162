// A board with every kind of entry a list for callers meets, for the tests
// of list --format files and html.
//
// Conference 1: "Utilities" (C:\FILES\UTIL\, data file C:\DATA\UTIL.dir) with,
// uploaded on 5 March 1995 unless said: A.ZIP; PRIV.ZIP private for "Ann
// Rowe"; PASS.ZIP with a password; GONE.ZIP whose file is missing; NODESC.ZIP
// with no description; WRAP.ZIP whose description wraps at a word and
// LONGWORD.ZIP whose description has no blank in a line's width; BIG.ZIP of
// 2147483647 bytes; ZERO.ZIP with a zero stamp; ART.ZIP with CP437 art,
// control bytes and HTML's characters in its description; RO.ZIP whose file
// is read-only. "Empty" (C:\FILES\EMPTY\, no entry) and "Hidden" (only
// H.ZIP, private). Conference 2: "Café Corner" with NEW.ZIP, uploaded on 10
// June 2024.
#pragma once

#include "support/test_board.h"

struct CallerBoard : TestBoard {
    CallerBoard();
};
