#include "commands/list_files.h"

#include <algorithm>
#include <string>

#include "board/conference.h"

namespace {

constexpr std::size_t LineWidth = 79;
constexpr std::size_t NameWidth = 12;
constexpr std::size_t SizeEnd = NameWidth + 10;                 // the size's last column
constexpr std::size_t DescriptionColumn = SizeEnd + 1 + 10 + 1; // behind the date

// A line's text and its end; room for the longest line of any entry.
constexpr std::size_t MostOfAnEntry = 8 * (LineWidth + 2) * Utf8Bytes;

char *PutLineEnd(char *out, bool utf8) {
    if (!utf8) *out++ = '\r';
    *out++ = '\n';
    return out;
}

void PutLine(ReportOutput &out, bool utf8, std::string_view cp437) {
    char *at = OutputRoom(out, cp437.size() * Utf8Bytes + 2);
    at = PutBoardText(at, cp437, !utf8);
    CommitOutput(out, PutLineEnd(at, utf8));
}

void PutRule(ReportOutput &out, bool utf8, char c) {
    PutLine(out, utf8, std::string(LineWidth, c));
}

// The next piece of text that fits width: cut at its last blank within it,
// or, for a word longer than that, at the width.
std::string_view NextPiece(std::string_view &rest, std::size_t width) {
    std::string_view piece = rest;
    if (rest.size() > width) {
        const std::size_t blank = rest.rfind(' ', width);
        piece = rest.substr(0, blank == std::string_view::npos || blank == 0 ? width : blank);
    }
    rest.remove_prefix(piece.size());
    while (!piece.empty() && piece.back() == ' ')
        piece.remove_suffix(1);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    return piece;
}

} // namespace

void PutFilesConference(ReportOutput &out, bool utf8, std::uint16_t conference, bool first) {
    if (!first) PutLine(out, utf8, "");
    PutLine(out, utf8, ConferenceName(conference));
    PutRule(out, utf8, '=');
}

void PutFilesArea(ReportOutput &out, bool utf8, std::uint16_t area, std::string_view cp437Name) {
    PutLine(out, utf8, "");
    PutLine(out, utf8, "Area " + std::to_string(area) + ": " + CallerText(cp437Name));
    PutRule(out, utf8, '-');
}

void PutFilesEntry(ReportOutput &out, bool utf8, const CallerEntry &entry) {
    char *at = OutputRoom(out, MostOfAnEntry);
    at = PutBoardText(at, entry.Name, !utf8);
    // Columns count characters, not the bytes a glyph takes in UTF-8. A name
    // too long for its columns (a damaged record) pushes the rest of its line.
    std::size_t column = entry.Name.size();
    const std::size_t sizeAt = std::max(column + 1, SizeEnd - std::min(SizeEnd, entry.SizeLength));
    at = std::fill_n(at, sizeAt - column, ' ');
    at = std::copy_n(entry.Size, entry.SizeLength, at);
    *at++ = ' ';
    at = PutShownDate(at, entry.Uploaded);
    column = sizeAt + entry.SizeLength + 1 + 10;
    std::string_view rest = entry.Text;
    while (!rest.empty()) {
        *at++ = ' ';
        ++column;
        const std::string_view piece = NextPiece(rest, LineWidth - std::min(LineWidth - 1, column));
        at = PutBoardText(at, piece, !utf8);
        if (rest.empty()) break;
        at = PutLineEnd(at, utf8);
        at = std::fill_n(at, DescriptionColumn - 1, ' ');
        column = DescriptionColumn - 1;
    }
    CommitOutput(out, PutLineEnd(at, utf8));
}

void PutFilesAreaEnd(ReportOutput &out, bool utf8, const CallerTotals &area) {
    PutRule(out, utf8, '-');
    PutLine(out, utf8, CountWords(area));
}

void PutFilesEnd(ReportOutput &out, bool utf8, const CallerTotals &board) {
    if (board.Areas > 0) PutLine(out, utf8, "");
    PutRule(out, utf8, '=');
    PutLine(out, utf8, BoardTotalWords(board));
}
