#pragma once

#include "skins/generator/Color.h"
#include "skins/generator/Shape.h"

#include <vector>

namespace art {

struct Rect {
    int x0, y0, x1, y1; // half-open
};

// A picture being drawn: premultiplied float RGBA, transparent when made.
// Every drawing operation composites source-over.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect bounds() const { return { 0, 0, m_width, m_height }; }

    Color pixel(int x, int y) const; // straight alpha; transparent outside
    void setPixel(int x, int y, Color c); // replaces
    void blend(int x, int y, Color c, float coverage = 1.0f);

    void fill(const Paint& paint) { fillRect(bounds(), paint); }
    void fillRect(Rect r, const Paint& paint);
    // Anti-aliased shape: coverage from the signed distance at each pixel
    // centre. `area` bounds the work (the whole canvas by default).
    void fillShape(const Sdf& shape, const Paint& paint) { fillShape(shape, paint, bounds()); }
    void fillShape(const Sdf& shape, const Paint& paint, Rect area);
    // Per-pixel alpha given by a function (0..1) times the paint's alpha.
    void fillMask(const std::function<float(float x, float y)>& mask, const Paint& paint, Rect area);

    void draw(const Canvas& source, int x, int y);
    Canvas crop(int x, int y, int width, int height) const;
    // Multiplies the colour (not the alpha) of every pixel in the rows of r.
    void shade(Rect r, float factor);

private:
    Rect clipped(Rect r) const;

    int m_width;
    int m_height;
    std::vector<Color> m_pixels; // premultiplied
};

} // namespace art
