// What a move made of the destination area chosen for it, handed back to the
// destination choice, and by it to its caller with the choice itself.
#pragma once

#include <cstdint>

#include "board/file_table.h"

struct MoveOutcome {
    // The move was completed: the choice ends. A refused move is not done,
    // and the area pick is shown again.
    bool Done = false;
    // What another program's use of the data files made of a move of tagged
    // files: InUse or Changed ends the choice, and the file list acts on it.
    ListCheck Check = ListCheck::Passed;
};

struct DestinationChoice {
    std::uint16_t Conference = 0; // 1..5; 0 when none was chosen
    std::uint16_t Area = 0;       // in DestAreas, the last chosen; 0 when none was
    MoveOutcome Move;             // of the last area chosen
};
