// The destination choice of a move: a conference pick, then that conference's
// areas, loaded into DestAreas from its area directory file (DestAreaDirFile,
// open while the area pick is shown). Choosing an area runs the move that
// moveOffline names: false, the tagged files of the file list
// (MoveTaggedFiles); true, the entries of missing files of the tagged areas
// (MoveOfflineRecords). A refused move shows the area pick again, from row 1;
// a completed one, or Esc, ends the whole choice, and so does a move that
// another program's use of a data file stopped (MoveCheck, set Passed when
// the choice starts); the caller cannot tell the others apart.
// The source side (Areas, AreaTagged, AreaDirFile) is never touched. While a
// plan stands the choice is refused before its first pick (OperationMayStart).
#pragma once

#include <cstdint>
#include <string>

#include "screens/transfer/move_outcome.h"

DestinationChoice PickDestinationConference(bool moveOffline);
// A missing area directory file, or one without records, is said
// ("Conference has no file areas") and, after a key, the choice ends.
DestinationChoice PickDestinationArea(std::uint16_t destConference, bool moveOffline);
// "  ", the area number right-aligned in 3, ". ", the Name padded to 39, "  ".
std::string DestAreaRowText(std::uint16_t item);
