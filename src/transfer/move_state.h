// What the destination choice hands to the moves: the chosen conference and
// area (an element of DestAreas), and MoveDone, which the destination-area
// screen sets false before its first pick and a completed move sets true. A
// refused move leaves it false, and the pick is shown again.
#pragma once

#include <cstdint>

extern bool MoveDone;
extern std::uint16_t DestConference; // 1..5
extern std::uint16_t DestArea;       // 1..the number of areas loaded into DestAreas
