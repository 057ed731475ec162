#include "areas/area_list.h"

// The area list arrives with the area directory files; until then choosing a
// conference comes straight back to the menu.
void AreaList(std::uint16_t &) {}
