// `vfedit check`: one pass over the board that changes nothing — every area
// directory file, every data file and every area's directory, each file
// opened for reading only — reporting, grouped by conference and area, the
// entries whose files are offline, the files without an entry, DOS names
// entered twice in an area or in several areas, (with Content) files of one
// content in several places, ByteSizes that differ from their files, damaged
// records and files, paths that name no usable place or another area's, and
// swap files left behind; then a count per kind.
//
// The board directory is the current directory and has passed the start-up
// checks (the caller's). Memory does not grow with the number of areas beyond
// a few bytes per distinct DOS name of each area, kept for the names entered
// in several areas (and, with Content, a place per file). A runtime error is
// a line on standard error and its number the exit status.
#pragma once

#include "commands/options.h"

// 0 when nothing was found, 1 when something was, 2 when the report could not
// be written.
int RunCheckCommand(const CheckOptions &options);
