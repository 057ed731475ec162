// The file list of one area.
#pragma once

#include <cstdint>

extern std::uint16_t ListMode; // 0 date, 1 disks, 2 size; kept from one list to the next
