// The sixteen text-mode colours by their names, and the pairs the screens
// draw in. An attribute is background x 16 + foreground; backgrounds are 0..7.
#pragma once

#include <cstdint>

enum Colour : std::uint8_t {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Brown = 6,
    LightGrey = 7,
    DarkGrey = 8,
    LightBlue = 9,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    LightMagenta = 13,
    Yellow = 14,
    White = 15,
};

constexpr std::uint8_t Attribute(Colour foreground, Colour background) {
    return static_cast<std::uint8_t>(background * 16 + foreground);
}

// The working colours: every text after the title band, unless a screen
// says otherwise.
constexpr Colour WorkingForeground = Yellow;
constexpr Colour WorkingBackground = Blue;
