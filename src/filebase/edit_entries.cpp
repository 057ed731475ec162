#include "filebase/edit_entries.h"

// The record editor arrives with its entry forms; until then both come straight back.
void EditEntries(std::uint16_t) {}
void AddEntriesByHand(std::uint16_t) {}
