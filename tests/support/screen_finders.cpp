/*
 * Searches a scenario's recorded screens and hands back pointers or references into its Screens,
 * valid as long as that result lives unchanged. FindFrom and FindBefore do the searching, and
 * PlaceOf turns a screen given by reference back into its index. FoundOrFail sits behind the forms
 * that return a reference: it records a gtest failure for a missing screen and returns a blank
 * one, so the test runs on.
 */
#include "support/screen_finders.h"

#include <functional>

#include "base/cp437.h"

namespace {

// Static, so that the reference handed out after a failure does not dangle.
const ScreenSnapshot &Blank() {
    static const ScreenSnapshot none{};
    return none;
}

// The place of s among r's screens; r.Screens.size() when s is none of them.
std::size_t PlaceOf(const ScenarioResult &r, const ScreenSnapshot &s) {
    // std::less orders pointers even when s lies outside the vector, where a plain < would give an
    // unspecified result.
    const std::less<const ScreenSnapshot *> below;
    const ScreenSnapshot *first = r.Screens.data(), *end = first + r.Screens.size();
    // A screen is known by its address, not its cells: a copy of a recorded screen counts as none
    // of them.
    if (r.Screens.empty() || below(&s, first) || !below(&s, end)) return r.Screens.size();
    return static_cast<std::size_t>(&s - r.Screens.data());
}

const ScreenSnapshot *FindFrom(const ScenarioResult &r, std::size_t from, const Shown &what) {
    for (std::size_t k = from; k < r.Screens.size(); ++k)
        if (what.On(r.Screens[k])) return &r.Screens[k];
    return nullptr;
}

const ScreenSnapshot *FindBefore(const ScenarioResult &r, std::size_t before, const Shown &what) {
    // The test comes before the decrement: from 3 the search looks at 2, 1 and 0, and from 0 at
    // nothing, without the unsigned index wrapping.
    for (std::size_t k = before; k-- > 0;)
        if (what.On(r.Screens[k])) return &r.Screens[k];
    return nullptr;
}

std::string Described(const Shown &what) {
    std::string text = "\"" + Cp437ToUtf8(what.Text) + "\"";
    if (what.Column)
        text += " at (" + std::to_string(what.Column) + ", " + std::to_string(what.Row) + ")";
    return text;
}

const ScreenSnapshot &FoundOrFail(const ScenarioResult &r, const ScreenSnapshot *found,
                                  const std::string &looked, std::source_location at) {
    if (found) return *found;
    // The failure is not fatal and carries the caller's file and line. With no screens at all,
    // Last gives a blank one to print.
    ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
        << "no screen " << looked << "; of " << r.Screens.size() << " screens, the last:\n"
        << ScreenPicture(r.Last());
    return Blank();
}

} // namespace

bool Shown::On(const ScreenSnapshot &s) const {
    if (Column == 0) return ScreenHas(s, Text);
    // Compares just as many cells as the text has, so whatever follows it in the row does not
    // matter.
    return TextAt(s, Column, Row, static_cast<int>(Text.size())) == Text;
}

const ScreenSnapshot *FindScreen(const ScenarioResult &r, const Shown &what) {
    return FindFrom(r, 0, what);
}

const ScreenSnapshot *FindLastScreen(const ScenarioResult &r, const Shown &what) {
    return FindBefore(r, r.Screens.size(), what);
}

const ScreenSnapshot *FindScreenAfter(const ScenarioResult &r, const ScreenSnapshot &after,
                                      const Shown &what) {
    const std::size_t place = PlaceOf(r, after);
    return place < r.Screens.size() ? FindFrom(r, place + 1, what) : nullptr;
}

const ScreenSnapshot &FirstScreen(const ScenarioResult &r, const Shown &what,
                                  std::source_location at) {
    return FoundOrFail(r, FindScreen(r, what), "shows " + Described(what), at);
}

const ScreenSnapshot &LastScreen(const ScenarioResult &r, const Shown &what,
                                 std::source_location at) {
    return FoundOrFail(r, FindLastScreen(r, what), "shows " + Described(what), at);
}

const ScreenSnapshot &NextScreen(const ScenarioResult &r, const ScreenSnapshot &after,
                                 const Shown &what, std::source_location at) {
    return FoundOrFail(r, FindScreenAfter(r, after, what),
                       "after the one given shows " + Described(what), at);
}

const ScreenSnapshot &ScreenBefore(const ScenarioResult &r, const ScreenSnapshot &before,
                                   const Shown &what, std::source_location at) {
    const std::size_t place = PlaceOf(r, before);
    // For a screen of another result PlaceOf gives the size, from which FindBefore would search
    // all the screens; the check turns that into a failure instead.
    const ScreenSnapshot *found = place < r.Screens.size() ? FindBefore(r, place, what) : nullptr;
    return FoundOrFail(r, found, "before the one given shows " + Described(what), at);
}

const ScreenSnapshot &ScreenAtKeyWait(const ScenarioResult &r, std::size_t k,
                                      std::source_location at) {
    // The index in Screens serves as the number of the wait, which holds as long as a program
    // end's screen comes behind the waits.
    const bool wait = k < r.Screens.size() && r.Screens[k].Kind != SnapshotProgramEnd;
    return FoundOrFail(
        r, wait ? &r.Screens[k] : nullptr,
        "of key wait " + std::to_string(k) + " (" + std::to_string(KeyWaits(r)) + " waits)", at);
}

const ScreenSnapshot &NextKeyWait(const ScenarioResult &r, const ScreenSnapshot &s, std::size_t n,
                                  std::source_location at) {
    // With s at index 2 and n = 3 this is screen 5. A screen of another result starts from the
    // size, so the sum falls past the end and fails below.
    const std::size_t next = PlaceOf(r, s) + n;
    const bool wait = next < r.Screens.size() && r.Screens[next].Kind != SnapshotProgramEnd;
    return FoundOrFail(r, wait ? &r.Screens[next] : nullptr,
                       "of the key wait " + std::to_string(n) + " after the one given", at);
}

std::size_t KeyWaits(const ScenarioResult &r) {
    std::size_t waits = 0;
    for (const ScreenSnapshot &s : r.Screens)
        waits += s.Kind != SnapshotProgramEnd;
    return waits;
}
