// Editing entries in place and adding entries by hand, each form through the
// record editor.
#pragma once

#include <cstdint>

// Edits the records of the open DataFile from record n (counted from 0) on,
// PgDn forward and PgUp back; each stored entry refreshes its FileTable row's
// name and description.
void EditEntries(std::uint16_t n);
// Appends entries to the data file of Areas[area], one form after the other,
// until Esc.
void AddEntriesByHand(std::uint16_t area);
