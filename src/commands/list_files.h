// The list for callers as text (list --format files): in CP437 with CR LF line
// ends, as DOS callers and their terminals read it, or in UTF-8 with LF.
//
//   Conference Area 1                          the conference's heading, a rule
//   ==========...
//
//   Area 1: General Utilities                  an area's heading, a rule
//   ----------...
//   PKZIP.EXE         42166 02/01/1993 The archiver every board needs, version
//                                      2.04g
//   ----------...
//   2 files, 51377 bytes                       the area's count and size
//   ==========...
//   Total: 7 files, 12345678 bytes in 3 areas  the board's, at the end
//
// An entry's line: its DOS name in 12 columns, its size right-aligned in the
// 10 behind, its upload date as the screens show it, then its description
// and marks, wrapped at blanks within 79 columns (a word longer than a line
// is cut), each further line indented to the description's column. Every
// line is put straight into the output.
#pragma once

#include <cstdint>
#include <string_view>

#include "commands/list_callers.h"
#include "commands/output.h"

void PutFilesConference(ReportOutput &out, bool utf8, std::uint16_t conference, bool first);
void PutFilesArea(ReportOutput &out, bool utf8, std::uint16_t area, std::string_view cp437Name);
void PutFilesEntry(ReportOutput &out, bool utf8, const CallerEntry &entry);
void PutFilesAreaEnd(ReportOutput &out, bool utf8, const CallerTotals &area);
void PutFilesEnd(ReportOutput &out, bool utf8, const CallerTotals &board);
