#pragma once

#include <cstdint>

namespace plat {

// A colour as the layers above hold it: 0x00BBGGRR (red in the low byte).
// The top byte is ignored.
using Color = std::uint32_t;

constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<Color>(r) | static_cast<Color>(g) << 8 | static_cast<Color>(b) << 16;
}
constexpr std::uint8_t redOf(Color c) { return c & 0xFF; }
constexpr std::uint8_t greenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t blueOf(Color c) { return (c >> 16) & 0xFF; }

// The only conversions between API colours and surface pixels (a8r8g8b8).
// A colour becomes an opaque pixel; reading a pixel back drops its alpha.
constexpr std::uint32_t pixelFromColor(Color c)
{
    return 0xFF000000u | static_cast<std::uint32_t>(redOf(c)) << 16 | static_cast<std::uint32_t>(greenOf(c)) << 8
        | blueOf(c);
}
constexpr Color colorFromPixel(std::uint32_t argb)
{
    return rgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

} // namespace plat
