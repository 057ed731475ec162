#include "describe/clean_text.h"

#include <cstdint>

namespace {

constexpr std::uint8_t Escape = 0x1B;
constexpr std::uint8_t EndOfText = 0x1A;

std::uint8_t At(std::string_view text, std::size_t i) {
    return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

constexpr std::uint8_t Bell = 0x07;

// The string sequences: an operating-system command (ESC ]), a device control
// string (ESC P), start of string (ESC X), a privacy message (ESC ^) and an
// application program command (ESC _).
bool StartsString(std::uint8_t c) {
    return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

// The position just behind the string that starts at start: it ends at BEL, at
// the string terminator ESC \, or where another ESC begins a sequence of its
// own; one never ended runs to the end of the text.
std::size_t SkipString(std::string_view text, std::size_t start) {
    for (std::size_t i = start + 2; i < text.size(); ++i) {
        if (At(text, i) == Bell) return i + 1;
        if (At(text, i) == Escape) return At(text, i + 1) == '\\' ? i + 2 : i;
    }
    return text.size();
}

// The position just behind the escape sequence that starts at start: a string
// sequence, dropped whole with its text; ESC "[" with parameter bytes and one
// final byte; ESC with intermediate bytes and one final byte (ESC 7, ESC ( B
// ...); or a lone ESC. A sequence cut short by the end of the text or by a
// byte that cannot belong to it ends there.
std::size_t SkipEscape(std::string_view text, std::size_t start) {
    if (StartsString(At(text, start + 1))) return SkipString(text, start);
    std::size_t i = start + 1;
    std::uint8_t last = 0x2F, finalFrom = 0x30;
    if (At(text, i) == '[') {
        ++i;
        last = 0x3F;
        finalFrom = 0x40;
    }
    while (i < text.size() && At(text, i) >= 0x20 && At(text, i) <= last)
        ++i;
    return At(text, i) >= finalFrom && At(text, i) <= 0x7E ? i + 1 : i;
}

bool IsBlank(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::string CleanDescription(std::string_view raw, std::size_t width) {
    std::string text;
    bool blankDue = false;
    for (std::size_t i = 0; i < raw.size() && text.size() <= width;) {
        const std::uint8_t c = At(raw, i);
        if (c == EndOfText) break;
        if (c == Escape) {
            i = SkipEscape(raw, i);
            continue;
        }
        ++i;
        if (IsBlank(c)) {
            blankDue = !text.empty();
        } else if (c >= 0x20 && c != 0x7F) {
            if (blankDue) text += ' ';
            blankDue = false;
            text += static_cast<char>(c);
        }
    }
    if (text.size() <= width) return text;
    // text holds width + 1 characters or more, so the one at width tells
    // whether the cut falls between two words.
    std::size_t cut = width;
    if (text[width] != ' ') {
        const std::size_t blank = text.rfind(' ', width);
        if (blank != std::string::npos && blank > 0) cut = blank;
    }
    text.resize(cut);
    return text;
}
