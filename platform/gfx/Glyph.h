#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// One rendered glyph: 8-bit coverage rows (stride a multiple of 4) placed
// relative to the pen on the baseline. `top` is the rows above the baseline.
struct Glyph {
    int advance = 0; // whole pixels
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> coverage;

    bool blank() const { return width <= 0 || height <= 0; }
};

} // namespace plat
