// The five conferences of the board: fixed, numbered 1 to 5, each with its
// area directory file. There is no conference file; the rows are texts of
// their own. CurrentConference is the menu's choice; SourceConference the
// conference whose area list is open, against which the moves compare their
// destination.
#pragma once

#include <cstdint>
#include <string>

constexpr std::uint16_t ConferenceCount = 5;

extern std::uint16_t CurrentConference; // highlighted and chosen in the menu, 1..5
extern std::uint16_t SourceConference;  // whose area list is open

// " 1. Conference Area 1." .. " 5. Conference Area 5."
std::string ConferenceRowText(std::uint16_t item);
// The conference's name in that row: "Conference Area 1" .. "Conference Area 5".
std::string ConferenceName(std::uint16_t item);
