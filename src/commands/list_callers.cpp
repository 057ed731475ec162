/*
 * Turns a record of the board into the entry that the lists for callers show, and totals into
 * words. MakeCallerEntry cleans the name and the description, adds the marks asked for and lays
 * them end to end in the entry's own buffer, with string views into it. IsHiddenFromCallers only
 * tests a record: leaving the entry out is up to the code that asks. The totals come in ready-made
 * and are only phrased here.
 */
#include "commands/list_callers.h"

#include <charconv>
#include <cstring>

#include "base/byte_figures.h"

namespace {

// text at out with its control bytes as blanks and no blank at either end;
// the place behind it.
char *PutCleaned(char *out, std::string_view text) {
    // Trimming comes before the replacing, so control bytes at the ends are dropped and only inner
    // ones become blanks: tab, A, tab, B, line feed gives "A B". The result is never longer than
    // text, so out needs room for text.size() bytes; no zero byte is put behind it.
    std::size_t first = 0, end = text.size();
    const auto blank = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    };
    while (first < end && blank(text[first]))
        ++first;
    while (end > first && blank(text[end - 1]))
        --end;
    for (std::size_t k = first; k < end; ++k) {
        const auto u = static_cast<unsigned char>(text[k]);
        *out++ = u < 0x20 || u == 0x7F ? ' ' : text[k];
    }
    return out;
}

char *PutWords(char *out, std::string_view words) {
    std::memcpy(out, words.data(), words.size());
    return out + words.size();
}

std::string Counted(std::int64_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

bool IsHiddenFromCallers(const FileRecord &entry) {
    return entry.PrivateFor.Size() > 0 || entry.Password.Size() > 0;
}

void MakeCallerEntry(const FileRecord &record, bool marked, bool offline, CallerEntry &entry) {
    char *const start = entry.Bytes;
    char *at = PutCleaned(start, record.DosName.View());
    entry.Name = std::string_view(start, static_cast<std::size_t>(at - start));
    // The text begins right behind the name, with nothing between them: only the lengths of the
    // views keep the two apart.
    char *const text = at;
    at = PutCleaned(at, record.Description.View());
    char *const marks = at;
    const auto mark = [&at, text](std::string_view words) {
        if (at != text) *at++ = ' ';
        at = PutWords(at, words);
    };
    if (marked && record.PrivateFor.Size() > 0) {
        // A name of nothing but blanks is a mark all the same.
        const std::string name = CallerText(record.PrivateFor.View());
        mark(name.empty() ? std::string("(private)") : "(private: " + name + ")");
    }
    if (marked && record.Password.Size() > 0) mark("(password)");
    if (offline) mark("(offline)");
    entry.Text = std::string_view(text, static_cast<std::size_t>(at - text));
    entry.Description = std::string_view(text, static_cast<std::size_t>(marks - text));
    // Steps over the blank that mark put between the description and the first mark. "Tool" with
    // offline gives the Text "Tool (offline)" and the Marks "(offline)"; without a description no
    // blank was put, and Marks is the whole Text.
    const char *const marksStart = marks != text && marks != at ? marks + 1 : marks;
    entry.Marks = std::string_view(marksStart, static_cast<std::size_t>(at - marksStart));
    const std::int32_t size = record.ByteSize.Get();
    // Both bounds keep the plain figure within nine characters: 999999999 has nine digits,
    // -99999999 eight and its sign.
    if (size > -100000000 && size < 1000000000) {
        entry.SizeLength = static_cast<std::size_t>(
            std::to_chars(entry.Size, entry.Size + sizeof entry.Size, size).ptr - entry.Size);
    } else {
        const std::string scaled = SizeColumnText(std::to_string(size));
        const std::size_t lead = scaled.find_first_not_of(' ');
        entry.SizeLength = scaled.size() - lead;
        std::memcpy(entry.Size, scaled.data() + lead, entry.SizeLength);
    }
    entry.Uploaded = record.UploadStamp.Get();
}

std::string CallerText(std::string_view cp437) {
    std::string text(cp437.size(), ' ');
    text.resize(static_cast<std::size_t>(PutCleaned(text.data(), cp437) - text.data()));
    return text;
}

std::string CountWords(const CallerTotals &totals) {
    std::string words =
        Counted(totals.Files, "file", "files") + ", " + Counted(totals.Bytes, "byte", "bytes");
    if (std::to_string(totals.Bytes).size() >= 10)
        words += " (" + ByteCountText(totals.Bytes, 9) + ")";
    return words;
}

std::string BoardTotalWords(const CallerTotals &totals) {
    return "Total: " + CountWords(totals) + " in " + Counted(totals.Areas, "area", "areas");
}
