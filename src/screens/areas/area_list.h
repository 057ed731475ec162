// The area list of one conference: its areas in a pick list, with tags for the
// move of missing files, and the way into each area's file list and the two
// adding screens. AreaDirFile is open while the list is shown.
#pragma once

#include <cstdint>
#include <string>

void AreaList(std::uint16_t &conference);
std::string AreaRowText(std::uint16_t item);
