// What `vfedit add` says: a line per entry added (or, on a dry run, that would
// be), per area skipped, per file left and per note on an area, each naming
// its conference and area, then a summary; or all of it as one JSON object
// for scripts. Lines go
// out area by area (FlushAddReport), so that what was added before a failure
// is said; the JSON object comes whole at the end.
//
// Texts are the board's CP437 bytes; they are shown as UTF-8 unless raw
// (--cp437, text only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/file_record.h"
#include "commands/entered_names.h"
#include "commands/output.h"

struct AddReport {
    bool Json = false;
    bool Raw = false;
    bool DryRun = false;
    ReportOutput Output;
    std::string Added, Skipped, Left, Notes; // JSON items, comma-separated
    std::int64_t AddedCount = 0, AreasAdded = 0, SkippedCount = 0, LeftCount = 0;
    // The area now being worked on.
    std::uint16_t Conference = 0, Area = 0;
    std::string AreaName;
    bool AreaAdded = false;
};

void EnterAddArea(AddReport &report, std::uint16_t conference, std::uint16_t area,
                  std::string_view areaName);
// record: where the entry went; -1 on a dry run. size: the file's own.
// alsoIn: another area whose entries hold the name already, or null.
void ReportAdded(AddReport &report, const FileRecord &entry, std::int64_t size, std::int64_t record,
                 const AreaPlace *alsoIn = nullptr);
// problem: a short fixed word for scripts ("no-data-file", "in-use" ...).
void ReportSkipped(AddReport &report, std::string_view problem, const std::string &message);
void ReportLeft(AddReport &report, const std::string &dosName, std::string_view problem,
                const std::string &message);
// Something to know of an area that took its entries (past the file list's end).
void ReportNote(AddReport &report, std::string_view problem, const std::string &message);
// Text: what was said so far, on its way to standard output. False, with
// problem, when the report can no longer be written.
bool FlushAddReport(AddReport &report, std::string &problem);
// The summary, and everything on its way to standard output.
bool EndAddReport(AddReport &report, std::string &problem);
