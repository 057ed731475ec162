// What the move of tagged files shows of each DOS file on row 10: "Moving
// File: ", the DosName padded to 12 and " [", then "FAT Move]" for a rename
// or, after each 8192-byte block of a copy, the kilobytes so far and "k]".
#pragma once

#include <cstdint>

#include "plan/plan.h"

void ShowMoving(const PlannedEntry &entry);
void ShowCopied(std::int64_t blocks);
