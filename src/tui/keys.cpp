#include "tui/keys.h"

#include <cctype>

namespace {

// US layout: the scan code of the key that types each printable character.
std::uint8_t ScanOfChar(std::uint8_t c) {
    static const char *const rows[] = {
        "1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)", "-_", "=+",
    };
    if (c >= 0x80) return 0;
    int lower = std::tolower(c);
    static const char qwerty[] = "qwertyuiop";
    static const char asdf[] = "asdfghjkl";
    static const char zxcv[] = "zxcvbnm";
    for (int i = 0; qwerty[i]; ++i)
        if (lower == qwerty[i]) return static_cast<std::uint8_t>(0x10 + i);
    for (int i = 0; asdf[i]; ++i)
        if (lower == asdf[i]) return static_cast<std::uint8_t>(0x1E + i);
    for (int i = 0; zxcv[i]; ++i)
        if (lower == zxcv[i]) return static_cast<std::uint8_t>(0x2C + i);
    for (int i = 0; i < 12; ++i)
        if (c == rows[i][0] || c == rows[i][1]) return static_cast<std::uint8_t>(0x02 + i);
    switch (c) {
    case '[':
    case '{':
        return 0x1A;
    case ']':
    case '}':
        return 0x1B;
    case ';':
    case ':':
        return 0x27;
    case '\'':
    case '"':
        return 0x28;
    case '`':
    case '~':
        return 0x29;
    case '\\':
    case '|':
        return 0x2B;
    case ',':
    case '<':
        return 0x33;
    case '.':
    case '>':
        return 0x34;
    case '/':
    case '?':
        return 0x35;
    case ' ':
        return 0x39;
    case '\r':
        return 0x1C;
    case '\t':
        return 0x0F;
    case '\b':
        return 0x0E;
    case 0x1B:
        return 0x01;
    default:
        break;
    }
    if (c >= 1 && c <= 26) return ScanOfChar(static_cast<std::uint8_t>('a' + c - 1)); // Ctrl+letter
    return 0;
}

} // namespace

std::uint16_t CharKeyWord(std::uint8_t c) {
    return static_cast<std::uint16_t>((ScanOfChar(c) << 8) | c);
}

std::vector<std::uint16_t> TypedKeys(std::string_view text) {
    std::vector<std::uint16_t> keys;
    keys.reserve(text.size());
    for (unsigned char c : text)
        keys.push_back(CharKeyWord(c));
    return keys;
}
