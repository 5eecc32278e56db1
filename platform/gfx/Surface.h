#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// A retained w x h image of 32-bit pixels, 0xAARRGGBB in memory order of
// pixman's a8r8g8b8. Made zero-filled: black, fully transparent.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_width * 4; } // bytes per row
    bool empty() const { return m_width <= 0 || m_height <= 0; }

    std::uint32_t* data() { return m_pixels.data(); }
    const std::uint32_t* data() const { return m_pixels.data(); }
    std::uint32_t* row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const std::uint32_t* row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }

    // Out-of-range reads answer 0; out-of-range writes do nothing.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);

    void resize(int width, int height); // contents become black
    void fill(std::uint32_t argb);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace plat
