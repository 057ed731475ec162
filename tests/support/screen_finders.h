// Finding a recorded screen by what it shows, never by its place among the
// screens, so that one more key wait before it does not change what a test
// looks at. A screen is found by a text anywhere on it (within one row) or at
// (column, row), 1-based; texts are CP437 bytes.
//
// The Find… forms return nullptr when no screen shows it, for a test that
// asks whether one does. The others are for a screen the test goes on to
// read: where there is none, a failure at the caller's line names what was
// looked for and shows the last screen, and a blank screen is returned.
// "After" and "before" take a screen of the same result.
//
// ScreenAtKeyWait and KeyWaits are for the tests that assert the key waits
// themselves: what each key of one screen leaves, in turn, or how many keys
// were waited for.
#pragma once

#include <cstddef>
#include <source_location>
#include <string>
#include <string_view>

#include "support/scenario.h"

struct Shown {
    Shown(std::string_view text) : Text(text) {}   // NOLINT: implicit by design
    Shown(const char *text) : Text(text) {}        // NOLINT
    Shown(const std::string &text) : Text(text) {} // NOLINT
    Shown(int column, int row, std::string_view text) : Text(text), Column(column), Row(row) {}
    bool On(const ScreenSnapshot &s) const;

    std::string Text;
    int Column = 0, Row = 0; // 0: anywhere
};

const ScreenSnapshot *FindScreen(const ScenarioResult &r, const Shown &what);
const ScreenSnapshot *FindLastScreen(const ScenarioResult &r, const Shown &what);
const ScreenSnapshot *FindScreenAfter(const ScenarioResult &r, const ScreenSnapshot &after,
                                      const Shown &what);

const ScreenSnapshot &FirstScreen(const ScenarioResult &r, const Shown &what,
                                  std::source_location at = std::source_location::current());
const ScreenSnapshot &LastScreen(const ScenarioResult &r, const Shown &what,
                                 std::source_location at = std::source_location::current());
// The first screen after `after` that shows it.
const ScreenSnapshot &NextScreen(const ScenarioResult &r, const ScreenSnapshot &after,
                                 const Shown &what,
                                 std::source_location at = std::source_location::current());
// The last screen before `before` that shows it.
const ScreenSnapshot &ScreenBefore(const ScenarioResult &r, const ScreenSnapshot &before,
                                   const Shown &what,
                                   std::source_location at = std::source_location::current());

// The screen of key wait k, counted from 0, and the screen of the key wait
// n after s: what the n keys taken from s on leave. Each fails where there
// is no such wait.
const ScreenSnapshot &ScreenAtKeyWait(const ScenarioResult &r, std::size_t k,
                                      std::source_location at = std::source_location::current());
const ScreenSnapshot &NextKeyWait(const ScenarioResult &r, const ScreenSnapshot &s,
                                  std::size_t n = 1,
                                  std::source_location at = std::source_location::current());
// The key waits recorded: the screens but a program end's.
std::size_t KeyWaits(const ScenarioResult &r);
