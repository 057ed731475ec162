// Screen scenarios: a piece of the program run on the scripted terminal in a
// forked child — fresh global state, a real exit code — inside a board
// directory. The parent gets every screen recorded at a key wait, in order,
// and the exit code; it finds a screen by what it shows (screen_finders.h)
// and asserts on cells, colours, cursor and the files afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tui/screen_helpers.h"
#include "tui/terminal_script.h"

// Exit code of a scenario whose body returned without ending the program.
constexpr int ScenarioReturned = 0;

struct ScenarioResult {
    int ExitCode = -1; // ScriptEndExitCode when the keys ran out; 128 + signal if killed
    std::vector<ScreenSnapshot> Screens;

    const ScreenSnapshot &Last() const;
};

// Runs body in a child whose current directory is dir (unless empty), with the
// scripted terminal fed keys. A child that neither ends nor waits for 30 s is killed.
ScenarioResult RunScenario(const std::string &dir, const std::vector<std::uint16_t> &keys,
                           const std::function<void()> &body);

// A key list written as typed texts and keyboard words: Keys({"3", KeyEsc}).
struct KeyItem {
    std::vector<std::uint16_t> Words;
    KeyItem(std::uint16_t word) : Words{word} {} // NOLINT: implicit by design
    KeyItem(const char *typed);                  // NOLINT
};
std::vector<std::uint16_t> Keys(std::initializer_list<KeyItem> items);

// Reading a recorded screen. Columns and rows are 1-based screen positions;
// texts are CP437 bytes.
std::string RowText(const ScreenSnapshot &s, int row);
std::string TextAt(const ScreenSnapshot &s, int column, int row, int length);
std::uint8_t AttrAt(const ScreenSnapshot &s, int column, int row);
// The whole screen as UTF-8 lines, trailing blanks cut, for failure messages.
std::string ScreenPicture(const ScreenSnapshot &s);
// True when text stands anywhere on the screen (within one row).
bool ScreenHas(const ScreenSnapshot &s, std::string_view text);
// Passes when text stands at (column, row); the failure shows what stands there
// and the whole screen.
::testing::AssertionResult HasTextAt(const ScreenSnapshot &s, int column, int row,
                                     std::string_view text);
// Passes when two screens are alike cell for cell, colours, cursor and its
// showing too; the failure names the first cell that differs.
::testing::AssertionResult SameScreen(const ScreenSnapshot &a, const ScreenSnapshot &b);
// Passes when the note stands as ShowNote draws it: on the title-band screen,
// "Message: " and its first line at column 10 of row 10, its second line at
// column 19 of row 11, yellow on blue, each row blank behind its text.
::testing::AssertionResult ShowsNote(const ScreenSnapshot &s, const NoteLines &note);
