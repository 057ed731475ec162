// The area list of one conference.
#pragma once

#include <cstdint>

void AreaList(std::uint16_t &conference);
