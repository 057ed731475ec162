// The destinations a move refuses before anything moves, and their messages.
// Each message stands at rows 10 and 11 over the destination pick's screen,
// waits for a key, then wipes its second row; the caller returns with MoveDone
// unchanged, so the destination pick is shown again.
#pragma once

#include "areas/area_record.h"

// The destination is the source conference and area itself.
void RefuseSameArea();

// An entry holds at most 50 characters of FilePath; a longer destination
// FilePath could not name the directory that holds the moved files.
bool DestPathFits(const AreaRecord &area);
void RefuseLongDestPath();
