// AreaRecord: one file area of a conference, 310 bytes exactly as the area
// directory files hold them. Only Name, FilePath and DataPath are used; the
// bytes of FilePath's range behind its text are carried along untouched.
#pragma once

#include <cstddef>

#include "base/short_string.h"

struct AreaRecord {
    ShortString<80> Name;      // shown in the lists and headings
    ShortString<147> FilePath; // directory of the area's DOS files, ends with "\"
    ShortString<80> DataPath;  // data file without its ".dir"
};

static_assert(offsetof(AreaRecord, Name) == 0);
static_assert(offsetof(AreaRecord, FilePath) == 81);
static_assert(offsetof(AreaRecord, DataPath) == 229);
static_assert(sizeof(AreaRecord) == 310);
