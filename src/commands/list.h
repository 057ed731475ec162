// `vfedit list`: every entry of the board, area by area in conference order.
// For scripts as text (a heading per area, then a line per entry in fixed
// columns: DOS name, size, upload date, description), CSV (a row per entry, a
// heading row first) or JSON (an object per area with its entries); for
// callers as the files list (list_files.h) or a page (list_html.h), which
// leave out every entry private for a user or with a password (unless All)
// and every entry whose file is missing (unless Offline, which marks them),
// with the totals of what they list. Conference, Area and Since narrow every
// format; Offline keeps only the offline entries for scripts. An area with
// no entry left to list is not listed, where entries are left out.
//
// On standard output, or into Output, replaced whole (output_file.h). Nothing
// is written to the board: every file of it is opened for reading only. The
// board directory is the current directory and has passed the start-up
// checks (the caller's). An area whose data file cannot be read is listed
// without entries (where every area is), with a line on standard error. A
// runtime error is a line on standard error and its number the exit status,
// the output file erased.
#pragma once

#include "commands/options.h"

// 0 when listed, 1 when a data file could not be read (the other areas
// listed), 2 when the listing could not be written.
int RunListCommand(const ListOptions &options);
