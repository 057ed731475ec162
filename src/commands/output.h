// What the reports write: standard output (or a file the caller opened)
// through one large buffer, the board's CP437 texts shown as UTF-8 (as the
// screen shows them, a glyph for every byte) or left as they are, and the
// progress line on standard error.
//
// Texts left as they are (--cp437, the files list for callers) go out byte for
// byte to a file or a pipe. To a terminal, each byte that it could take for a
// control of its own is written as "?": 0x00-0x1F but tab, CR and LF, 0x7F,
// and 0x80-0x9F, which a terminal that reads 8-bit controls takes for C1
// (0x9B CSI, 0x9D OSC, 0x9C ST ...), though CP437 has letters there. The
// UTF-8 forms need no such care.
//
// A failed write of the report (a full disk, a closed pipe that does not stop
// the program) is found at FinishOutput, which says why; the command then ends
// with exit status 2, as one that could not run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ReportOutput {
    std::vector<char> Data = std::vector<char>(1 << 17);
    std::size_t Used = 0;
    int Error = 0;      // of the first write that failed
    int Fd = -1;        // written through the host's calls when set; standard output else
    bool Cp437 = false; // its texts are the board's bytes as they are
    int Terminal = -1;  // whether what it is written to is one, once asked
};

// Room for most bytes at the end of the output; CommitOutput takes the end of
// what was written there.
char *OutputRoom(ReportOutput &out, std::size_t most);
void CommitOutput(ReportOutput &out, const char *end);
void PutOutput(ReportOutput &out, std::string_view text);
bool FinishOutput(ReportOutput &out, std::string &problem);

// A character of the board's text takes at most this many bytes in UTF-8.
constexpr std::size_t Utf8Bytes = 3;
// The board's text at out, as UTF-8 or as it is when raw; the place behind it.
char *PutBoardText(char *out, std::string_view cp437, bool raw);
void AppendBoardText(std::string &out, std::string_view cp437, bool raw);
std::string BoardText(std::string_view cp437, bool raw);
// Printable ASCII (itself in UTF-8) holding neither a nor b: a text that
// goes out as it is, in each of the formats that a and b stand for.
bool PlainWithout(std::string_view text, char a, char b);
// The board's text as a JSON string, quotes included (UTF-8, escaped as JSON
// wants: quote, backslash and control characters); at most JsonBytes per
// character and two for the quotes.
constexpr std::size_t JsonBytes = 6;
char *PutJsonText(char *out, std::string_view cp437);
// The same without the quotes.
char *PutJsonChars(char *out, std::string_view cp437);
// The board's text as a CSV field: in quotes, a quote doubled, when it holds
// a comma, a quote, CR or LF; at most twice Utf8Bytes per character and two.
char *PutCsvText(char *out, std::string_view cp437, bool raw);

// A stamp's date as the text listing writes it, as the screens show it
// ("mm/dd/yyyy", DateText), and as scripts sort it ("yyyy-mm-dd"); the place
// behind it. Each is put from tables of its parts made once, in two copies of
// a fixed size: up to 12 bytes at out are written, 10 kept.
char *PutShownDate(char *out, std::uint32_t stamp);
char *PutIsoDate(char *out, std::uint32_t stamp);

// number right-aligned in width characters (wider numbers take what they need);
// at most 20 characters more than width.
char *PutNumberIn(char *out, std::int64_t number, std::size_t width);
void AppendNumber(std::string &out, std::int64_t number);
void AppendNumberIn(std::string &out, std::int64_t number, std::size_t width);
// text, then blanks up to width characters (at least one blank after it).
void AppendPadded(std::string &out, std::string_view text, std::size_t width);

// The progress line: shown on standard error only while that is a terminal,
// each text written over the one before, the line wiped at the end.
struct Progress {
    bool Shown = false;
    bool Cp437 = false;    // its texts are the board's bytes as they are
    std::size_t Width = 0; // of the text on the line now
};
void StartProgress(Progress &progress, bool cp437 = false);
void ShowProgress(Progress &progress, std::string_view text);
void EndProgress(Progress &progress);
