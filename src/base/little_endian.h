// Little-endian numbers held as raw bytes, so records keep their on-disk layout
// on any host: LeU16, LeI16, LeU32, LeI32 with Get() and Set().
#pragma once

#include <cstdint>

template <typename T, int Bytes> struct LittleEndian {
    std::uint8_t Raw[Bytes];

    T Get() const {
        std::uint32_t v = 0;
        for (int i = Bytes - 1; i >= 0; --i)
            v = (v << 8) | Raw[i];
        return static_cast<T>(v);
    }
    void Set(T value) {
        auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < Bytes; ++i) {
            Raw[i] = static_cast<std::uint8_t>(v & 0xFF);
            v >>= 8;
        }
    }
};

using LeU16 = LittleEndian<std::uint16_t, 2>;
using LeI16 = LittleEndian<std::int16_t, 2>;
using LeU32 = LittleEndian<std::uint32_t, 4>;
using LeI32 = LittleEndian<std::int32_t, 4>;

static_assert(sizeof(LeI32) == 4 && alignof(LeI32) == 1);
