/*
 * Builds the page in two strings that grow side by side, the contents list and the headings with
 * their tables, and writes both at the end. The calls must nest: StartHtmlPage, then
 * PutHtmlConference, within it PutHtmlArea, the area's entries and PutHtmlAreaEnd, and last
 * EndHtmlPage, since one call opens tags that a later one closes. Conference in the page tells
 * whether a contents item is still open, and AreaItem carries an area's link from its start to its
 * end.
 */
#include "commands/list_html.h"

#include "board/conference.h"
#include "dos/date_time.h"

namespace {

const char *const Style =
    "body { font-family: sans-serif; margin: 1em 2em; color: #111; "
    "background: #fff; }\n"
    "table { border-collapse: collapse; margin: 0.3em 0 1.5em; }\n"
    "th, td { padding: 0.1em 0.6em; text-align: left; vertical-align: top; }\n"
    "thead th { border-bottom: 1px solid #888; }\n"
    "tfoot td { border-top: 1px solid #888; font-style: italic; }\n"
    "td.name, td.date { font-family: monospace; white-space: nowrap; }\n"
    "th.size, td.size { text-align: right; white-space: nowrap; }\n"
    ".mark { color: #a00; }\n";

// A text of the board (control bytes already blanks) as HTML: the glyphs in
// UTF-8, the characters HTML gives a meaning escaped.
void AppendHtml(std::string &out, std::string_view cp437) {
    // The short way for a text with nothing to escape or convert: it is appended in one step
    // instead of byte by byte.
    if (PlainWithout(cp437, '&', '<') && cp437.find_first_of(">\"'") == std::string_view::npos) {
        out += cp437;
        return;
    }
    for (const char c : cp437) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            // One byte can be converted by itself because a CP437 character is a single byte.
            AppendBoardText(out, std::string_view(&c, 1), false);
        }
    }
}

// Area numbers start again in each conference, so the conference is part of the id: area 3 of
// conference 1 is "c1a3". The link in the contents and the heading must both use it.
std::string AreaId(std::uint16_t conference, std::uint16_t area) {
    return "c" + std::to_string(conference) + "a" + std::to_string(area);
}

void CloseConferenceItem(HtmlPage &page) {
    // Conference is 0 until the first conference is put, when there is nothing to close.
    if (page.Conference != 0) page.Contents += "</ul>\n</li>\n";
}

} // namespace

void StartHtmlPage(HtmlPage &page, std::uint16_t since) {
    page = HtmlPage{};
    page.Title = "File list";
    if (since != 0) {
        // A packed date is the upper half of a stamp, so the shift makes a stamp with a time of
        // zero. PutShownDate returns the place behind the date, where the zero byte goes.
        char date[16];
        *PutShownDate(date, static_cast<std::uint32_t>(since) << 16) = '\0';
        page.Title = std::string("New files since ") + date;
    }
}

void PutHtmlConference(HtmlPage &page, std::uint16_t conference) {
    // Must come before Conference is set, or the first conference would close an item that was
    // never opened.
    CloseConferenceItem(page);
    page.Conference = conference;
    const std::string id = "c" + std::to_string(conference), name = ConferenceName(conference);
    page.Contents += "<li><a href=\"#" + id + "\">" + name + "</a>\n<ul>\n";
    page.Tables += "<h2 id=\"" + id + "\">" + name + "</h2>\n";
}

void PutHtmlArea(HtmlPage &page, std::uint16_t conference, std::uint16_t area,
                 std::string_view cp437Name) {
    const std::string id = AreaId(conference, area);
    std::string heading = "Area " + std::to_string(area) + ": ";
    AppendHtml(heading, CallerText(cp437Name));
    // Kept aside without its closing tag, because the count that ends the item is known only in
    // PutHtmlAreaEnd.
    page.AreaItem = "<li><a href=\"#" + id + "\">" + heading + "</a>";
    page.Tables += "<h3 id=\"" + id + "\">" + heading +
                   "</h3>\n<table>\n<thead><tr><th>Name</th>"
                   "<th class=\"size\">Size</th><th>Date</th><th>Description</th></tr></thead>\n"
                   "<tbody>\n";
}

void PutHtmlEntry(HtmlPage &page, const CallerEntry &entry) {
    std::string &out = page.Tables;
    out += "<tr><td class=\"name\">";
    AppendHtml(out, entry.Name);
    out += "</td><td class=\"size\">";
    out.append(entry.Size, entry.SizeLength);
    out += "</td><td class=\"date\">";
    char date[16];
    out.append(date, PutShownDate(date, entry.Uploaded));
    out += "</td><td>";
    AppendHtml(out, entry.Description);
    if (!entry.Marks.empty()) {
        // Marks comes without the blank that stands before it in Text, so it is put back here,
        // outside the span.
        if (!entry.Description.empty()) out += ' ';
        out += "<span class=\"mark\">";
        AppendHtml(out, entry.Marks);
        out += "</span>";
    }
    out += "</td></tr>\n";
}

void PutHtmlAreaEnd(HtmlPage &page, const CallerTotals &area) {
    const std::string words = CountWords(area);
    page.Tables += "</tbody>\n<tfoot><tr><td colspan=\"4\">" + words +
                   "</td></tr></tfoot>\n"
                   "</table>\n";
    page.Contents += page.AreaItem + ": " + words + "</li>\n";
}

void EndHtmlPage(HtmlPage &page, ReportOutput &out, const CallerTotals &board) {
    CloseConferenceItem(page);
    std::string head = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>" +
                       page.Title + "</title>\n<style>\n" + Style +
                       "</style>\n</head>\n<body>\n<h1>" + page.Title + "</h1>\n";
    // Without a conference there is no contents list, as an empty one would be a heading over
    // nothing.
    if (!page.Contents.empty())
        head += "<nav>\n<h2>Contents</h2>\n<ul>\n" + page.Contents + "</ul>\n</nav>\n";
    PutOutput(out, head);
    // In pieces the output's buffer holds, not one more copy of the page.
    constexpr std::size_t Piece = 1 << 16;
    // The last piece is whatever remains: 70000 bytes go out as 65536 and 4464.
    for (std::size_t at = 0; at < page.Tables.size(); at += Piece)
        PutOutput(out, std::string_view(page.Tables).substr(at, Piece));
    PutOutput(out, "<p>" + BoardTotalWords(board) + "</p>\n</body>\n</html>\n");
}
