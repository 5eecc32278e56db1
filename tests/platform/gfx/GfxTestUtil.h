#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

namespace gfxtest {

// Premultiplied a8r8g8b8 from straight components, rounded as the decoder does.
inline std::uint32_t premul(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    auto m = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return static_cast<std::uint32_t>(a) << 24 | m(r) << 16 | m(g) << 8 | m(b);
}

// Compares every pixel with `expected(x, y)`; reports the first few mismatches.
inline ::testing::AssertionResult pixelsAre(const plat::Surface& s,
                                            const std::function<std::uint32_t(int, int)>& expected)
{
    std::ostringstream out;
    int bad = 0;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const std::uint32_t want = expected(x, y);
            if (s.pixel(x, y) != want && bad++ < 4)
                out << " (" << x << "," << y << ") is 0x" << std::hex << s.pixel(x, y) << " want 0x" << want
                    << std::dec;
        }
    }
    if (bad == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " pixel(s) differ:" << out.str();
}

// Bounding box of pixels that differ from `background`; empty when none.
inline plat::Rect inkBox(const plat::Surface& s, std::uint32_t background)
{
    plat::Rect box;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != background)
                box = box.united({x, y, x + 1, y + 1});
    return box;
}

} // namespace gfxtest

namespace plat {
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
} // namespace plat
