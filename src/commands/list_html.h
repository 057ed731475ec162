// The list for callers as one HTML page (list --format html): UTF-8, self-
// contained (its own small stylesheet, no script, nothing fetched), a
// contents list of the conferences and areas linked to their headings, then
// per area a table of the files list's columns (name, size, date,
// description with its marks) with the area's count and size at its foot,
// and the board's totals at the end. Every text of the board is converted
// from CP437 and escaped; its control bytes are blanks (list_callers.h).
//
// The contents list comes first but is known only at the end: the page is
// held in memory until EndHtmlPage writes it whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/list_callers.h"
#include "commands/output.h"

struct HtmlPage {
    std::string Title;
    std::string Contents; // its items so far
    std::string Tables;
    std::string AreaItem;         // the contents item of the area being listed
    std::uint16_t Conference = 0; // whose contents item is open
};

// since: a stamp's packed date, or 0 for a page of every file.
void StartHtmlPage(HtmlPage &page, std::uint16_t since);
void PutHtmlConference(HtmlPage &page, std::uint16_t conference);
void PutHtmlArea(HtmlPage &page, std::uint16_t conference, std::uint16_t area,
                 std::string_view cp437Name);
void PutHtmlEntry(HtmlPage &page, const CallerEntry &entry);
void PutHtmlAreaEnd(HtmlPage &page, const CallerTotals &area);
void EndHtmlPage(HtmlPage &page, ReportOutput &out, const CallerTotals &board);
