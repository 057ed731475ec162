// What the destination choice hands to the moves: the chosen conference and
// area (an element of DestAreas), and MoveDone, which the destination-area
// screen sets false before its first pick and a completed move sets true. A
// refused move leaves it false, and the pick is shown again.
//
// MoveCheck says what another program's use of the data files made of the
// last move of tagged files (ListCheck): the destination choice sets it
// Passed when it starts and ends at once on InUse or Changed, and the file
// list acts on it.
#pragma once

#include <cstdint>

#include "board/file_table.h"

extern bool MoveDone;
extern ListCheck MoveCheck;
extern std::uint16_t DestConference; // 1..5
extern std::uint16_t DestArea;       // 1..the number of areas loaded into DestAreas
