// Inside `vfedit add`: the areas of the run, read once at its start, and
// which of them it refuses. An area is refused, with its line, when the
// screen would refuse it for an offline import (a FilePath longer than an
// entry's, no data file or one that does not open for writing, a directory
// that is not there, a drive not mapped) and when the board could not serve
// what it entered: a FilePath that does not end in a backslash (an entry
// would name another file), a directory that is the board directory (the
// board's own files lie there) or that of another area of the run (an upload
// would be entered in both), and a data file that ends in a partial record
// (the board may be writing it; check names it).
#pragma once

#include <string>
#include <vector>

#include "board/area_record.h"
#include "board/conference.h"
#include "commands/add_report.h"
#include "commands/board_read.h"
#include "commands/entered_names.h"
#include "commands/entry_files.h"

struct AddAreas {
    AreaDirContents Conferences[ConferenceCount];
    bool BoardKnown = false;
    HostIdentity Board; // the board directory
    struct Directory {
        HostIdentity Identity;
        AreaPlace Place;
        std::string FilePath;
    };
    std::vector<Directory> Directories; // of the areas of the run
};

// Every conference's areas, and the directories of those the run enters
// (conference and area as the options give them, 0 for all).
void ReadAddAreas(std::uint16_t conference, std::uint16_t area, AddAreas &areas);

// True, with the area's line, when it is refused; else false, with its data
// file open and its directory read into files (StartAreaFiles).
bool RefuseAddArea(AddReport &report, const AddAreas &areas, EntryFiles &files, AreaPlace here,
                   const AreaRecord &record, DosFile &file);
// True, with the area's line, when the data file (named name) ends in a
// partial record.
bool SkipPartialDataFile(AddReport &report, DosFile &file, const std::string &name);
