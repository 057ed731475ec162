// Byte counts as the screens and the lists write them: in full where the
// place holds the digits, scaled to a binary unit where it does not.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How a scaled figure drops what it cannot show, of its magnitude: a free
// space is cut down, so that it never reads as more than there is; a required
// space is rounded up, so that it never reads as less.
enum class Rounding : std::uint8_t { Down, Up };

// A byte count for a place of `places` characters: in decimal followed by unit
// when the digits fit; otherwise scaled to the largest binary unit it reaches,
// to one decimal ("79.8 GiB"), the unit then taking the place of unit. Where
// even that is too wide, the next unit ("0.9 TiB" for 1023.9 GiB) or the
// decimal dropped ("93 GiB") makes it fit. The number itself stays exact
// wherever it is compared or summed.
std::string ByteCountText(std::int64_t bytes, int places, std::string_view unit = "",
                          Rounding rounding = Rounding::Down);

// A list's size column from the decimal its table keeps: seven places, blanks
// in front; eight and nine digits take a place or two more, as they always
// have; ten digits and more are scaled into the seven, so that the columns
// after it stay where they are.
std::string SizeColumnText(const std::string &decimal);
