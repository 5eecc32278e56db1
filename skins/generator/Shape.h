#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace art {

// Signed distance in pixels to a shape's outline: negative inside. Only the
// sign and the value near the outline matter (they give the coverage).
using Sdf = std::function<float(float x, float y)>;

struct Point {
    float x, y;
};

namespace shape {

inline Sdf circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

inline Sdf ellipse(float cx, float cy, float rx, float ry)
{
    // Scaled distance: exact enough for smooth edges when rx and ry are close.
    const float k = std::min(rx, ry);
    return [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * k; };
}

// Axis-aligned rectangle from (x0, y0) to (x1, y1) with corner radius r.
inline Sdf roundRect(float x0, float y0, float x1, float y1, float r)
{
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

// Rectangle whose corners each have their own radius: top-left, top-right,
// bottom-right, bottom-left.
inline Sdf roundRect4(float x0, float y0, float x1, float y1, float tl, float tr, float br, float bl)
{
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    return [=](float x, float y) {
        const bool left = x < cx, top = y < cy;
        const float r = top ? (left ? tl : tr) : (left ? bl : br);
        const float qx = std::abs(x - cx) - ((x1 - x0) / 2 - r), qy = std::abs(y - cy) - ((y1 - y0) / 2 - r);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

// A stroke of half width w along the segment a-b, with round caps.
inline Sdf segment(Point a, Point b, float w)
{
    return [=](float x, float y) {
        const float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
        const float h = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
        return std::hypot(px - bx * h, py - by * h) - w;
    };
}

// A closed polygon, either winding.
inline Sdf polygon(std::vector<Point> v)
{
    return [v = std::move(v)](float x, float y) {
        float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
        float s = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const float wx = x - v[i].x, wy = y - v[i].y;
            const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            const float bx = wx - ex * h, by = wy - ey * h;
            d = std::min(d, bx * bx + by * by);
            const bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                s = -s;
        }
        return s * std::sqrt(d);
    };
}

// The outline of a shape as a band of half width w.
inline Sdf outline(Sdf s, float w)
{
    return [=](float x, float y) { return std::abs(s(x, y)) - w; };
}

inline Sdf unite(Sdf a, Sdf b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

inline Sdf subtract(Sdf a, Sdf b)
{
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

inline Sdf intersect(Sdf a, Sdf b)
{
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

inline Sdf offset(Sdf s, float dx, float dy)
{
    return [=](float x, float y) { return s(x - dx, y - dy); };
}

} // namespace shape
} // namespace art
