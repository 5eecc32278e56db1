/*
 * Software drawing on a grid of float colours. Pixels are stored premultiplied, with r, g and b
 * already scaled by alpha, while colours going in and out are straight; pixel() and setPixel()
 * convert between the two. The fill methods clip their area, sample the paint at pixel centres and
 * pass through blend().
 */
#include "skins/generator/Canvas.h"

#include <cmath>

namespace art {

// Measures distance in units of the radii, which must not be zero: with cx 10 and rx 20, x = 20 on
// the centre row samples the stops at 0.5. Points outside the ellipse take the value at 1.
Paint radial(float cx, float cy, float rx, float ry, Stops stops)
{
    return [=](float x, float y) { return sample(stops, clamp01(std::hypot((x - cx) / rx, (y - cy) / ry))); };
}

Canvas::Canvas(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_pixels(static_cast<std::size_t>(width) * height)
{
}

Color Canvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    const Color p = m_pixels[static_cast<std::size_t>(y) * m_width + x];
    if (p.a <= 0)
        return {};
    return { p.r / p.a, p.g / p.a, p.b / p.a, p.a };
}

void Canvas::setPixel(int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    // Replaces the pixel, alpha included, where blend() would mix. Red 1 at alpha 0.5 is stored as
    // 0.5, and pixel() divides it back to 1.
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = { c.r * c.a, c.g * c.a, c.b * c.a, c.a };
}

void Canvas::blend(int x, int y, Color c, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const float a = clamp01(c.a * coverage);
    if (a <= 0)
        return;
    Color& d = m_pixels[static_cast<std::size_t>(y) * m_width + x];
    // Source-over mixing: white at coverage 0.5 over opaque black gives 0.5 in each channel and
    // alpha 0.5 + 1 * 0.5 = 1.
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

Rect Canvas::clipped(Rect r) const
{
    // A rectangle wholly outside comes back with its start at or past its end, so the callers'
    // loops do not run.
    return { std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, m_width), std::min(r.y1, m_height) };
}

void Canvas::fillRect(Rect r, const Paint& paint)
{
    r = clipped(r);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            blend(x, y, paint(x + 0.5f, y + 0.5f));
}

void Canvas::fillShape(const Sdf& shape, const Paint& paint, Rect area)
{
    area = clipped(area);
    for (int y = area.y0; y < area.y1; ++y) {
        for (int x = area.x0; x < area.x1; ++x) {
            // The shape gives a signed distance, negative inside. Coverage is 1 from half a pixel
            // inside, 0.5 on the edge and 0 from half a pixel outside, which smooths the outline.
            const float coverage = clamp01(0.5f - shape(x + 0.5f, y + 0.5f));
            if (coverage > 0)
                blend(x, y, paint(x + 0.5f, y + 0.5f), coverage);
        }
    }
}

void Canvas::fillMask(const std::function<float(float, float)>& mask, const Paint& paint, Rect area)
{
    area = clipped(area);
    for (int y = area.y0; y < area.y1; ++y) {
        for (int x = area.x0; x < area.x1; ++x) {
            const float coverage = clamp01(mask(x + 0.5f, y + 0.5f));
            if (coverage > 0)
                blend(x, y, paint(x + 0.5f, y + 0.5f), coverage);
        }
    }
}

void Canvas::draw(const Canvas& source, int x, int y)
{
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx)
            blend(x + sx, y + sy, source.pixel(sx, sy));
}

Canvas Canvas::crop(int x, int y, int width, int height) const
{
    Canvas out(width, height);
    for (int cy = 0; cy < height; ++cy)
        for (int cx = 0; cx < width; ++cx)
            out.setPixel(cx, cy, pixel(x + cx, y + cy));
    return out;
}

void Canvas::shade(Rect r, float factor)
{
    r = clipped(r);
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            Color& p = m_pixels[static_cast<std::size_t>(y) * m_width + x];
            // Alpha stays as it is. Scaling the premultiplied channels scales the straight colour
            // by the same factor.
            p.r *= factor;
            p.g *= factor;
            p.b *= factor;
        }
    }
}

} // namespace art
