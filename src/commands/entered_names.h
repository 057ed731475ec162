// Inside `vfedit add`: the DOS names entered in every area of the board, read
// once from every data file that opens for reading, so that a new entry can
// say which other area holds its name already. Names are kept upper-cased as
// the board folds them, 16 bytes each with their area, in one sorted array;
// the names a run enters are noted beside it as it goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct AreaPlace {
    std::uint16_t Conference = 0, Area = 0;
};

struct EnteredNames {
    struct Mark {
        char Name[15]; // upper-cased, blanks behind
        std::uint8_t Conference, Area;
        bool operator<(const Mark &other) const;
    };
    bool Read = false;
    std::vector<Mark> Sorted;                           // as read
    std::unordered_map<std::string, AreaPlace> Noted{}; // entered since: the first area of each
};

// Reads them all, once; later calls do nothing.
void ReadEnteredNames(EnteredNames &names);
// The first area in conference and area order, but the one given, whose
// entries hold the name; false when no other does.
bool OtherAreaWithName(const EnteredNames &names, std::string_view dosName, AreaPlace here,
                       AreaPlace &other);
void NoteEnteredName(EnteredNames &names, std::string_view dosName, AreaPlace here);
