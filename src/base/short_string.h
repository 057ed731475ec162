// ShortString<N>: a text field of fixed capacity as the board's files hold it —
// one length byte, then N bytes of characters (code page 437). The bytes behind
// the counted characters belong to the field and are kept whole by copies;
// reading a text cuts a length byte larger than N to N, writing a text cuts the
// text to N and leaves the bytes behind the new length as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N> struct ShortString {
    static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 characters");
    static constexpr std::size_t Capacity = N;

    std::uint8_t Length;
    std::uint8_t Chars[N];

    std::size_t Size() const { return Length > N ? N : Length; }
    std::string Text() const { return std::string(reinterpret_cast<const char *>(Chars), Size()); }
    std::string_view View() const {
        return std::string_view(reinterpret_cast<const char *>(Chars), Size());
    }
    void Assign(std::string_view text) {
        std::size_t n = text.size() > N ? N : text.size();
        std::memcpy(Chars, text.data(), n);
        Length = static_cast<std::uint8_t>(n);
    }
};

static_assert(sizeof(ShortString<80>) == 81);
static_assert(alignof(ShortString<80>) == 1);
