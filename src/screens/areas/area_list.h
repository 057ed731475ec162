// The area list of one conference: its areas in a pick list, with tags for the
// move of missing files, and the way into each area's file list and the two
// adding screens. AreaDirFile is open, and Areas, AreaCount and AreaTagged are
// the conference's, while the list is shown.
#pragma once

#include <cstdint>
#include <string>

// Shows the areas of conference (1..5) until Esc, every tag cleared as it
// opens. An area directory file that will not open for reading and writing,
// or holds no area, is "Conference has no file areas" and a key instead.
void AreaList(std::uint16_t &conference);
// Area item's row: its number in three places and its name in 39, in brackets
// when tagged.
std::string AreaRowText(std::uint16_t item);
