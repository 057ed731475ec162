/*
 * Splits text at blanks and packs the words greedily into lines, measuring in characters rather
 * than bytes.
 */
#include "base/wrap_text.h"

namespace {

std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text)
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return columns;
}

} // namespace

std::vector<std::string> WrapAtWords(std::string_view text, std::size_t width,
                                     std::string_view indent) {
    std::vector<std::string> lines;
    std::string line;
    bool fresh = true; // no word on line yet
    // Reaching at == text.size() yields one last empty word, so empty text still gives one line
    // and a trailing blank is kept.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        // At width 10, "hello" and "world" need 5 + 1 + 5 = 11, so a new line starts; a fresh line
        // takes a word of any width.
        if (!fresh && Columns(line) + 1 + Columns(word) > width) {
            line.erase(line.find_last_not_of(' ') + 1);
            lines.push_back(line);
            line = indent;
            fresh = true;
        }
        // A run of blanks stays inside a line, not at the start of the next.
        if (fresh && word.empty() && !lines.empty()) continue;
        if (!fresh) line += ' ';
        line += word;
        fresh = false;
    }
    lines.push_back(line);
    return lines;
}
