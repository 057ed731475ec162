// `vfedit list`: every entry of the board on standard output, area by area in
// conference order, as an all-files listing that a board publishes — a
// heading per area (conference, number, name), then a line per entry in fixed
// columns: DOS name, size, upload date, description — or as CSV (a row per
// entry, a heading row first) or JSON (an object per area with its entries).
// Conference and Area narrow it to one conference or one area number;
// OfflineOnly keeps the entries whose file is missing or cannot be opened, as
// the screens show them "[ OFFLINE ]". Nothing is written to the board: every
// file is opened for reading only.
//
// The board directory is the current directory and has passed the start-up
// checks (the caller's). An area whose data file cannot be read is listed
// without entries, with a line on standard error. A runtime error is a line
// on standard error and its number the exit status.
#pragma once

#include "commands/options.h"

// 0 when listed, 2 when the listing could not be written.
int RunListCommand(const ListOptions &options);
