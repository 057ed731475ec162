// What the lists for callers (list --format files and html) share: which
// entries they leave out, an entry as they show it, and the words of their
// totals. A text of the board keeps its CP437 bytes but for the control bytes
// (below 0x20, and 0x7F), which become blanks, so that nothing in a record
// can break a line or reach a caller's terminal as a command; blanks at
// either end are dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/file_record.h"

// An entry private for one user or protected by a password: never shown to
// callers but in the operator's own list.
bool IsHiddenFromCallers(const FileRecord &entry);

// The entry as the lists for callers show it. Text is the description and
// then the marks ("(private: NAME)", "(password)", "(offline)"), each behind
// a blank; Description is the part before the marks. The texts lie in Bytes,
// so an entry is made in its place and never copied.
struct CallerEntry {
    CallerEntry() = default;
    CallerEntry(const CallerEntry &) = delete;
    CallerEntry &operator=(const CallerEntry &) = delete;
    std::string_view Name, Text, Description, Marks;
    char Size[16]; // in full up to nine digits, ten and more scaled as the screens scale them
    std::size_t SizeLength = 0;
    std::uint32_t Uploaded = 0;
    char Bytes[256];
};
void MakeCallerEntry(const FileRecord &record, bool marked, bool offline, CallerEntry &entry);
// A text of the board (a name) as the lists for callers show it.
std::string CallerText(std::string_view cp437);

struct CallerTotals {
    std::int64_t Files = 0;
    std::int64_t Bytes = 0;
    std::int64_t Areas = 0;
};
// "2 files, 300 bytes" ("1 file, 1 byte"); a total of ten digits and more is
// followed by its scaled figure, "(11.5 GiB)".
std::string CountWords(const CallerTotals &totals);
// "Total: 5 files, 1000 bytes in 3 areas".
std::string BoardTotalWords(const CallerTotals &totals);
