// What the bad-input tests share: the program run from start-up on a board
// that a case has spoilt, the check that it ended in order (the exit screen or
// a stop's message, never a crash), and records with every text field filled
// as a case needs. BoardPicture (support/test_board.h) compares every file of
// the board before and after.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "board/area_record.h"
#include "board/file_record.h"
#include "support/scenario.h"
#include "support/screen_finders.h"
#include "support/test_board.h"

// StartProgram in the board, fed keys; before runs first in the child (a
// change of user or of directory).
ScenarioResult RunProgram(const TestBoard &board, const std::vector<std::uint16_t> &keys,
                          void (*before)() = nullptr);

// Ended through EndProgram with exit code 1, the last screen showing text (the
// exit screen's title when empty).
::testing::AssertionResult EndedInOrder(const ScenarioResult &r, std::string_view text = "");

// Passes when a recorded screen shows text; the failure shows the last.
::testing::AssertionResult Shows(const ScenarioResult &r, std::string_view text);

// Length byte and characters of a text field: the characters repeated to fill
// the whole field, the bytes behind the length included.
template <std::size_t N>
void FillText(ShortString<N> &field, std::uint8_t length, std::string_view characters) {
    field.Length = length;
    for (std::size_t k = 0; k < N; ++k)
        field.Chars[k] = static_cast<std::uint8_t>(characters[k % characters.size()]);
}

// The record's bytes, for comparisons that show any byte.
std::string BytesOf(const FileRecord &r);
std::string BytesOf(const std::vector<AreaRecord> &areas);
std::string BytesOf(const std::vector<FileRecord> &entries);
