// Keyboard words as the DOS BIOS gives them: scan code in the high byte,
// character in the low byte (0 for an extended key). Backends translate the
// terminal's keys to these; the pick window and the forms read them through
// WaitForKey as a character, or 0 and then the scan code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

constexpr std::uint16_t KeyEsc = 0x011B;
constexpr std::uint16_t KeyEnter = 0x1C0D;
constexpr std::uint16_t KeyCtrlEnter = 0x1C0A;
constexpr std::uint16_t KeyTab = 0x0F09;
constexpr std::uint16_t KeyShiftTab = 0x0F00;
constexpr std::uint16_t KeyBackspace = 0x0E08;
constexpr std::uint16_t KeyCtrlBreak = 0x2E03; // delivered for Ctrl+C
constexpr std::uint16_t KeyF1 = 0x3B00;
constexpr std::uint16_t KeyF2 = 0x3C00;
constexpr std::uint16_t KeyHome = 0x4700;
constexpr std::uint16_t KeyUp = 0x4800;
constexpr std::uint16_t KeyPgUp = 0x4900;
constexpr std::uint16_t KeyLeft = 0x4B00;
constexpr std::uint16_t KeyRight = 0x4D00;
constexpr std::uint16_t KeyEnd = 0x4F00;
constexpr std::uint16_t KeyDown = 0x5000;
constexpr std::uint16_t KeyPgDn = 0x5100;
constexpr std::uint16_t KeyIns = 0x5200;
constexpr std::uint16_t KeyDel = 0x5300;
constexpr std::uint16_t KeyCtrlLeft = 0x7300;
constexpr std::uint16_t KeyCtrlRight = 0x7400;
constexpr std::uint16_t KeyCtrlEnd = 0x7500;
constexpr std::uint16_t KeyCtrlPgDn = 0x7600;
constexpr std::uint16_t KeyCtrlHome = 0x7700;
constexpr std::uint16_t KeyCtrlPgUp = 0x8400;

// Scan codes of the extended keys above, as WaitForKey gives them after a 0.
constexpr std::uint8_t ScanOf(std::uint16_t word) {
    return static_cast<std::uint8_t>(word >> 8);
}
constexpr std::uint8_t CharOf(std::uint16_t word) {
    return static_cast<std::uint8_t>(word & 0xFF);
}

// The keyboard word of a typed character (US layout scan codes; 0 where a
// character has no key of its own, such as CP437 letters typed through UTF-8).
std::uint16_t CharKeyWord(std::uint8_t c);
// The words of a typed text, one per character.
std::vector<std::uint16_t> TypedKeys(std::string_view text);
