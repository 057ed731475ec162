/*
 * Gathers report text in one buffer and turns the board's texts, dates and numbers into the bytes
 * of each format. A writer asks OutputRoom for space, lets the Put functions move a plain pointer
 * forward, and hands the last pointer to CommitOutput; FinishOutput writes what remains and tells
 * of the first write that failed. The Put functions check no bounds, so room for the longest
 * result must be there before the call. Progress text bypasses the buffer and goes straight to
 * standard error.
 */
#include "commands/output.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "board/data_file.h"
#include "dos/date_time.h"
#include "host/host_call.h"

namespace {

// Bytes is copied whole, at a constant length, and the writer then moves on by Size; there is no
// closing zero.
struct Utf8Glyph {
    char Bytes[Utf8Bytes];
    std::uint8_t Size;
};

// The glyph of every CP437 byte in UTF-8, made once: a listing converts
// millions of characters.
const std::array<Utf8Glyph, 256> &Glyphs() {
    static const std::array<Utf8Glyph, 256> table = [] {
        std::array<Utf8Glyph, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const char byte = static_cast<char>(c);
            const std::string utf8 = Cp437ToUtf8(std::string_view(&byte, 1));
            std::memcpy(t[c].Bytes, utf8.data(), utf8.size());
            t[c].Size = static_cast<std::uint8_t>(utf8.size());
        }
        return t;
    }();
    return table;
}

// What a terminal could take for a control of its own in a CP437 text.
bool ActsAsControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || (c >= 0x7F && c <= 0x9F);
}

// One byte replaces one byte, so the size and every position in the text stay the same.
void ReplaceControls(char *text, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k)
        if (ActsAsControl(static_cast<unsigned char>(text[k]))) text[k] = '?';
}

void WriteOut(ReportOutput &out, char *data, std::size_t size) {
    // After a first failure all later output is dropped, so Error keeps the cause that came first.
    if (size == 0 || out.Error) return;
    if (out.Cp437) {
        // Asked at the first write of CP437 text and kept: Terminal is -1 before, then 0 or 1.
        if (out.Terminal < 0) out.Terminal = ::isatty(out.Fd >= 0 ? out.Fd : STDOUT_FILENO);
        if (out.Terminal == 1) ReplaceControls(data, size);
    }
    if (out.Fd >= 0) {
        const ssize_t put = HostWriteAll(out.Fd, data, size);
        // A short count sets no errno, so it is reported as a full disk.
        if (put < 0 || static_cast<std::size_t>(put) != size) out.Error = put < 0 ? errno : ENOSPC;
    } else if (std::fwrite(data, 1, size, stdout) != size) {
        // Zero in Error means no failure, so EIO takes the place of an errno that was not set.
        out.Error = errno ? errno : EIO;
    }
}

void Flush(ReportOutput &out) {
    WriteOut(out, out.Data.data(), out.Used);
    // Emptied after a failed write too, so the buffer does not grow while output is being dropped.
    out.Used = 0;
}

} // namespace

// The pointer holds until the next call, which may flush or move the buffer. With 131072 bytes,
// 131000 of them used, a request for 100 finds 72 left, flushes and starts again at 0. The buffer
// grows only for a request larger than itself, and is empty by then.
char *OutputRoom(ReportOutput &out, std::size_t most) {
    if (out.Data.size() - out.Used < most) Flush(out);
    if (out.Data.size() < most) out.Data.resize(most);
    return out.Data.data() + out.Used;
}

// end must come from the latest OutputRoom pointer. Bytes written behind it are not counted and
// get overwritten, which the fixed-size copies below rely on.
void CommitOutput(ReportOutput &out, const char *end) {
    out.Used = static_cast<std::size_t>(end - out.Data.data());
}

void PutOutput(ReportOutput &out, std::string_view text) {
    char *at = OutputRoom(out, text.size());
    CommitOutput(out, std::copy(text.begin(), text.end(), at));
}

bool FinishOutput(ReportOutput &out, std::string &problem) {
    Flush(out);
    // fwrite may only have filled the stdio buffer, so a full disk can first show here; an earlier
    // Error is kept.
    if (out.Fd < 0 && std::fflush(stdout) != 0 && !out.Error) out.Error = errno ? errno : EIO;
    if (!out.Error && (out.Fd >= 0 || !std::ferror(stdout))) return true;
    problem = std::string("cannot write the report: ") + std::strerror(out.Error ? out.Error : EIO);
    return false;
}

namespace {

// A byte times Ones stands in all eight bytes of a word; Highs picks the top bit of each.
constexpr std::uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;

// Eight bytes all printable ASCII: none below 0x20 (it would borrow) and none
// of 0x7F or above (it would carry, or has its high bit). A borrow or carry
// between bytes comes only from such a byte, so no unprintable one slips by.
bool Printable8(const char *in) {
    std::uint64_t word;
    std::memcpy(&word, in, 8);
    // 0x1F - 0x20 gives 0xFF and 0x7F + 1 gives 0x80, both with the top bit set; 'A' gives 0x21
    // and 0x42, both without.
    return (((word - 0x20 * Ones) | (word + Ones) | word) & Highs) == 0;
}

bool AllPrintable(const char *in, std::size_t size) {
    // The overlapping tail below would begin before the start of so short a text.
    if (size < 8) {
        for (std::size_t k = 0; k < size; ++k)
            if (static_cast<unsigned char>(in[k]) < 0x20 ||
                static_cast<unsigned char>(in[k]) >= 0x7F)
                return false;
        return true;
    }
    std::size_t k = 0;
    for (; k + 8 <= size; k += 8)
        if (!Printable8(in + k)) return false;
    // For 13 bytes the loop tests 0 to 7 and this tests 5 to 12.
    return k == size || Printable8(in + size - 8); // the tail, overlapping
}

// Eight bytes with one equal to c: the byte-wise test for a zero byte after
// an exclusive or.
bool HasByte8(std::uint64_t word, char c) {
    const std::uint64_t v = word ^ (Ones * static_cast<unsigned char>(c));
    // A byte equal to c is 0 in v, and 0 - 1 sets its top bit while ~v keeps it. A borrow can mark
    // a wrong byte only above a true match, so the yes or no is right though the position may not
    // be.
    return ((v - Ones) & ~v & Highs) != 0;
}

// A comma, a quote, CR or LF: what a CSV field must be quoted for. Eight
// bytes at a time: a listing asks it of every text.
bool HoldsCsvSpecial(std::string_view text) {
    std::size_t k = 0;
    for (; k + 8 <= text.size(); k += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + k, 8);
        if (HasByte8(word, ',') || HasByte8(word, '"') || HasByte8(word, '\r') ||
            HasByte8(word, '\n'))
            return true;
    }
    for (; k < text.size(); ++k)
        if (text[k] == ',' || text[k] == '"' || text[k] == '\r' || text[k] == '\n') return true;
    return false;
}

} // namespace

// One pass of eight bytes at a time, the tail overlapping.
bool PlainWithout(std::string_view text, char a, char b) {
    const auto plainWord = [a, b](const char *in) {
        std::uint64_t word;
        std::memcpy(&word, in, 8);
        return (((word - 0x20 * Ones) | (word + Ones) | word) & Highs) == 0 && !HasByte8(word, a) &&
               !HasByte8(word, b);
    };
    // An empty text passes as plain.
    const std::size_t size = text.size();
    if (size < 8) {
        for (const char c : text)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F ||
                c == a || c == b)
                return false;
        return true;
    }
    std::size_t k = 0;
    for (; k + 8 <= size; k += 8)
        if (!plainWord(text.data() + k)) return false;
    return k == size || plainWord(text.data() + size - 8);
}

// Needs Utf8Bytes of room for each character unless raw, even if the result turns out shorter.
char *PutBoardText(char *out, std::string_view cp437, bool raw) {
    // Most texts are printable ASCII, which is itself.
    if (raw || AllPrintable(cp437.data(), cp437.size())) {
        std::memcpy(out, cp437.data(), cp437.size());
        return out + cp437.size();
    }
    const auto &glyphs = Glyphs();
    for (const char byte : cp437) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c < 0x7F) {
            *out++ = byte;
        } else {
            // Copies three bytes even for a shorter glyph; the next character overwrites the
            // surplus, and the room of three per character covers the last one.
            std::memcpy(out, glyphs[c].Bytes, Utf8Bytes);
            out += glyphs[c].Size;
        }
    }
    return out;
}

char *PutJsonChars(char *out, std::string_view cp437) {
    if (PlainWithout(cp437, '"', '\\')) {
        std::memcpy(out, cp437.data(), cp437.size());
        out += cp437.size();
    } else {
        static constexpr char Hex[] = "0123456789abcdef";
        const auto &glyphs = Glyphs();
        for (const char byte : cp437) {
            const auto c = static_cast<unsigned char>(byte);
            if (c == '"' || c == '\\') {
                *out++ = '\\';
                *out++ = byte;
            } else if (c >= 0x20 && c < 0x7F) {
                *out++ = byte;
            } else if (glyphs[c].Size == 1 &&
                       static_cast<unsigned char>(glyphs[c].Bytes[0]) < 0x20) {
                const auto g = static_cast<unsigned char>(glyphs[c].Bytes[0]);
                out = std::copy_n("\\u00", 4, out);
                *out++ = Hex[g >> 4];
                *out++ = Hex[g & 15];
            } else {
                std::memcpy(out, glyphs[c].Bytes, Utf8Bytes);
                out += glyphs[c].Size;
            }
        }
    }
    return out;
}

char *PutJsonText(char *out, std::string_view cp437) {
    *out++ = '"';
    out = PutJsonChars(out, cp437);
    *out++ = '"';
    return out;
}

char *PutCsvText(char *out, std::string_view cp437, bool raw) {
    // Plain text without comma or quote is the same in both encodings and needs no quoting.
    if (PlainWithout(cp437, ',', '"')) {
        std::memcpy(out, cp437.data(), cp437.size());
        return out + cp437.size();
    }
    char *const start = out;
    // Converted first and tested afterwards, so the quoting depends on the bytes that really go
    // out.
    out = PutBoardText(out, cp437, raw);
    const std::string_view shown(start, static_cast<std::size_t>(out - start));
    if (!HoldsCsvSpecial(shown)) return out;
    // Quoted: written again behind the opening quote, each quote doubled.
    const std::string text(shown);
    // Writing starts again over the converted text, which is why it was copied: the added quotes
    // would overrun characters not yet read. The four characters a,"b become the seven "a,""b".
    out = start;
    *out++ = '"';
    for (const char c : text) {
        if (c == '"') *out++ = '"';
        *out++ = c;
    }
    *out++ = '"';
    return out;
}

void AppendBoardText(std::string &out, std::string_view cp437, bool raw) {
    const std::size_t at = out.size();
    // Grown to the worst case, then cut: 10 ASCII bytes behind 5 make it 35 long, then 15.
    out.resize(at + cp437.size() * Utf8Bytes);
    char *end = PutBoardText(out.data() + at, cp437, raw);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string BoardText(std::string_view cp437, bool raw) {
    std::string out;
    AppendBoardText(out, cp437, raw);
    return out;
}

namespace {

// A packed date is its year (7 bits, from 1980) above its month and day (9
// bits): each format writes the two apart, so each is a table of its texts.
struct DateTexts {
    char MonthDay[512][8]; // "mm/dd/" or "-mm-dd", padded to a fixed copy
    char Year[128][4];
};

// put is called with one part of the date set and the other zero, and the part is cut out at its
// offset. All 512 and 128 values are filled, impossible dates too, so no stamp can index outside
// the tables.
DateTexts MakeDateTexts(char *(*put)(char *, std::uint32_t), std::size_t monthDayAt,
                        std::size_t yearAt) {
    DateTexts t{};
    char text[16];
    for (std::uint32_t monthDay = 0; monthDay < 512; ++monthDay) {
        put(text, monthDay << 16);
        std::memcpy(t.MonthDay[monthDay], text + monthDayAt, 6);
    }
    for (std::uint32_t year = 0; year < 128; ++year) {
        put(text, year << 25);
        std::memcpy(t.Year[year], text + yearAt, 4);
    }
    return t;
}

// "yyyy-mm-dd" the slow way, for its table.
char *WriteIsoDate(char *out, std::uint32_t stamp) {
    DateTime dt;
    UnpackTime(stamp, dt);
    char text[16];
    // The remainders keep a large value from widening its field and shifting the ten characters
    // copied below.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", dt.Year % 10000, dt.Month % 100,
                  dt.Day % 100);
    std::memcpy(out, text, 10);
    return out + 10;
}

} // namespace

char *PutShownDate(char *out, std::uint32_t stamp) {
    static const DateTexts texts = MakeDateTexts(PutDateText, 0, 6);
    // For 5 March 2024 the index is 3 * 32 + 5 = 101 and the year's is 44. The two padding bytes
    // land where the year is written next, so the order matters.
    std::memcpy(out, texts.MonthDay[(stamp >> 16) & 511], 8);
    std::memcpy(out + 6, texts.Year[stamp >> 25], 4);
    return out + 10;
}

char *PutIsoDate(char *out, std::uint32_t stamp) {
    static const DateTexts texts = MakeDateTexts(WriteIsoDate, 4, 0);
    std::memcpy(out, texts.Year[stamp >> 25], 4);
    // Here the padding falls behind the date, at out + 10 and out + 11, so the room must be 12.
    std::memcpy(out + 4, texts.MonthDay[(stamp >> 16) & 511], 8);
    return out + 10;
}

char *PutNumberIn(char *out, std::int64_t number, std::size_t width) {
    if (width == 0) return std::to_chars(out, out + 24, number).ptr;
    char digits[24];
    const auto length = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    // -42 in width 6 gets three blanks; a number wider than width is never cut.
    if (width > length) {
        std::memset(out, ' ', width - length);
        out += width - length;
    }
    std::memcpy(out, digits, length);
    return out + length;
}

void AppendNumber(std::string &out, std::int64_t number) {
    AppendNumberIn(out, number, 0);
}

void AppendNumberIn(std::string &out, std::int64_t number, std::size_t width) {
    char text[48];
    // The longest number has 20 characters, so a width held to 24 fits text; a larger width acts
    // as 24.
    out.append(text, PutNumberIn(text, number, width < 24 ? width : 24));
}

void AppendPadded(std::string &out, std::string_view text, std::size_t width) {
    out += text;
    // Width counts bytes. Five bytes in width 8 get three blanks, eight get one, so the next
    // column never touches the text.
    out.append(text.size() < width ? width - text.size() : 1, ' ');
}

// Until this is called Shown is false and the other two do nothing.
void StartProgress(Progress &progress, bool cp437) {
    progress = Progress{};
    progress.Shown = ::isatty(STDERR_FILENO) == 1;
    progress.Cp437 = cp437;
}

void ShowProgress(Progress &progress, std::string_view text) {
    if (!progress.Shown) return;
    std::string line = "\r";
    line += text;
    if (progress.Cp437) ReplaceControls(line.data() + 1, text.size());
    // Blanks cover what a longer text left: 12 characters after 20 get 8 blanks.
    if (text.size() < progress.Width) line.append(progress.Width - text.size(), ' ');
    progress.Width = text.size();
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void EndProgress(Progress &progress) {
    // Width is 0 when nothing was shown or the line is already wiped, so a second call writes
    // nothing.
    if (!progress.Shown || progress.Width == 0) return;
    std::string line = "\r";
    line.append(progress.Width, ' ');
    line += '\r';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    progress.Width = 0;
}
