// The destination choice of a move: a conference pick, then that conference's
// areas, loaded into DestAreas from its area directory file (DestAreaDirFile,
// open while the area pick is shown). Choosing an area runs the move that
// moveOffline names: false, the tagged files of the file list
// (MoveTaggedFiles); true, the offline entries of the tagged areas
// (MoveOfflineRecords). A move not done shows the area pick again, from row
// 1; one done, one that another program's use of a data file stopped (its
// Check), and Esc end the whole choice. The source side (Areas, AreaTagged,
// AreaDirFile) is never touched.
#pragma once

#include <cstdint>
#include <string>

#include "screens/transfer/move_outcome.h"

// The choice as it ended (move_outcome.h); nothing chosen after Esc, or while
// a plan stands (refused before the first pick: OperationMayStart).
DestinationChoice PickDestinationConference(bool moveOffline);
// A missing area directory file, or one without records, is said
// ("Conference has no file areas") and, after a key, the choice ends.
DestinationChoice PickDestinationArea(std::uint16_t destConference, bool moveOffline);
// "  ", the area number right-aligned in 3, ". ", the Name padded to 39, "  ".
std::string DestAreaRowText(std::uint16_t item);
