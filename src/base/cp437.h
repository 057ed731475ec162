// Code page 437, the character set of every text of the board's files and of the
// screen. Conversion to Unicode happens only at the edges: the terminal backend
// (screen and keys) and the DOS layer (host file names).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The glyph of a byte as the DOS screen shows it (0x01 smiley, 0xCD double line ...).
// Byte 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t c);
// False when the code point has no CP437 form (U+00A0 gives 0xFF, the blank glyph).
bool UnicodeToCp437(char32_t u, std::uint8_t &c);

std::string Cp437ToUtf8(std::string_view text);
// False (and text cut at the fault) when the UTF-8 is malformed or a code point
// has no CP437 form.
bool Utf8ToCp437(std::string_view utf8, std::string &text);

// Upper case as the board's names fold: a..z, and the accented CP437 letters to
// their capitals or plain letters (é -> É, â -> A ...). Every other byte stays.
std::uint8_t UpCaseCp437(std::uint8_t c);
std::string UpCaseName(std::string_view name);
