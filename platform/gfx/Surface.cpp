/*
 * Holds the pixel storage behind bounds-checked access, with the vector's length kept equal to
 * width times height.
 */
#include "platform/gfx/Surface.h"

#include <pixman.h>

#include <algorithm>

namespace plat {

Surface::Surface(int width, int height)
{
    resize(width, height);
}

std::uint32_t Surface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

void Surface::setPixel(int x, int y, std::uint32_t argb)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = argb;
}

void Surface::resize(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    // Every pixel is reset even when the size is unchanged, and earlier data() or row() pointers
    // may dangle.
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0);
}

// The row length passed to pixman is in 32-bit words, hence m_width and not stride().
void Surface::fill(std::uint32_t argb)
{
    if (empty())
        return;
    // pixman's fill has vector paths at any optimisation level.
    if (!pixman_fill(m_pixels.data(), m_width, 32, 0, 0, m_width, m_height, argb))
        std::fill(m_pixels.begin(), m_pixels.end(), argb);
}

} // namespace plat
