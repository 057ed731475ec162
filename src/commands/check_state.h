// Inside `vfedit check`: what the pass over the board carries from area to
// area, and the steps it is made of (check_area.cpp for one area,
// check_across.cpp for what only the whole board shows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/area_record.h"
#include "commands/board_read.h"
#include "commands/entry_files.h"
#include "commands/findings.h"
#include "commands/options.h"
#include "commands/output.h"
#include "dos/files.h"

// A DOS name of an area in eight bytes: 48 bits of its hash above the area's
// place in DataFiles. The names entered in several areas are looked for among
// the hashes met with more than one area, then read again.
using NameMark = std::uint64_t;
constexpr NameMark AreaOfMark = 0xFFFF;

// An area's data file or directory, by its host identity.
struct PlaceMark {
    HostIdentity Identity;
    bool DataFile; // else the directory of FilePath
    Place At;      // At.File: the name as the area spells it
};

// A file whose content may be the same as another's of its size (Content).
struct ContentMark {
    std::int64_t Size;
    HostIdentity Identity;
    Place At;
};

struct AreaDataFile {
    std::uint16_t Conference, Area;
    std::string Name; // DataPath + ".dir"
};

struct CheckState {
    CheckOptions Options;
    FindingWriter Writer;
    Progress Shown;
    EntryFiles Files;
    DataFileReading Reading; // of one data file after another
    std::vector<NameMark> Names;
    std::vector<PlaceMark> Places;
    std::vector<ContentMark> Contents;
    std::vector<AreaDataFile> DataFiles;
    std::vector<HostIdentity> BoardFiles; // every area's data file: never an upload
    // Another editor holds the plan lock: a plan and partial copies are its
    // operation's, at work.
    bool OperationAtWork = false;
    bool PlanNameStray = false;  // one of the plan's names holds something else: no plan is read
    bool PlanStands = false;     // a plan stands while nobody holds its lock
    bool PlanFinishable = false; // and the editor's next start can finish it
    bool PlanTakenBack = false;  // only by taking the move back
};

// The hash part of a name's mark.
std::uint64_t NameHash(std::string_view foldedName);

// One area of a conference, as stored (length bytes not cut).
void CheckArea(CheckState &state, std::uint16_t conference, std::uint16_t area,
               const AreaRecord &record);
// The names entered in several areas, the areas that share a data file or a
// directory, and (Content) the files of one content.
void CheckAcrossAreas(CheckState &state);
