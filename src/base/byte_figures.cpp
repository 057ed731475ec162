#include "base/byte_figures.h"

#include <cstdlib>

namespace {

constexpr const char *ByteUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};

// The magnitude in units of 1024^power bytes, in tenths when tenths is true,
// rounded the way asked of the magnitude.
std::uint64_t ScaledMagnitude(std::uint64_t magnitude, int power, bool tenths, bool roundUp) {
    const std::uint64_t unit = std::uint64_t{1} << (10 * power);
    const std::uint64_t scale = tenths ? 10 : 1;
    // rest * 10 stays below 2^64: unit is at most 2^60.
    const std::uint64_t rest = magnitude % unit * scale;
    std::uint64_t scaled = magnitude / unit * scale + rest / unit;
    if (roundUp && rest % unit != 0) ++scaled;
    return scaled;
}

std::string ScaledText(bool negative, std::uint64_t scaled, int power, bool tenths) {
    std::string text = negative ? "-" : "";
    text += std::to_string(tenths ? scaled / 10 : scaled);
    if (tenths) {
        text += '.';
        text += static_cast<char>('0' + scaled % 10);
    }
    text += ' ';
    text += ByteUnits[power - 1];
    return text;
}

} // namespace

std::string ByteCountText(std::int64_t bytes, int places, std::string_view unit,
                          Rounding rounding) {
    std::string digits = std::to_string(bytes);
    if (static_cast<int>(digits.size()) <= places) return digits + std::string(unit);
    const bool negative = bytes < 0;
    // Unsigned, so that the lowest 64-bit number has a magnitude too.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(bytes) + 1 : static_cast<std::uint64_t>(bytes);
    const bool roundUp = rounding == Rounding::Up;
    int power = 1;
    while (power < 6 && magnitude >> (10 * (power + 1)) != 0)
        ++power;
    std::string text;
    for (; power <= 6; ++power) {
        // A figure that reaches 1024 of a unit ("1024.0 GiB", rounded up) is
        // one of the next.
        const std::uint64_t tenths = ScaledMagnitude(magnitude, power, true, roundUp);
        if (tenths >= 10240 && power < 6) continue;
        text = ScaledText(negative, tenths, power, true);
        if (static_cast<int>(text.size()) <= places) break;
        // "1023.9 GiB" does not fit nine places: the next unit does. A narrower
        // place drops the tenth before it takes a unit that shows "0.0".
        std::uint64_t whole = ScaledMagnitude(magnitude, power, false, roundUp);
        if (whole >= 1000 && power < 6) continue;
        // A negative figure within one unit of nought shows as minus one of
        // it ("-1 GiB" for a billion below zero), never as "-0".
        if (whole == 0 && negative) whole = 1;
        text = ScaledText(negative, whole, power, false);
        if (static_cast<int>(text.size()) <= places) break;
    }
    return text;
}

std::string SizeColumnText(const std::string &decimal) {
    constexpr std::size_t Width = 7;
    std::string text = decimal.size() <= 9
                           ? decimal
                           : ByteCountText(std::strtoll(decimal.c_str(), nullptr, 10), Width);
    if (text.size() < Width) text.insert(0, Width - text.size(), ' ');
    return text;
}
