#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace art {

// Straight (not premultiplied) colour, channels 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

inline float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// From 0xRRGGBB as designers write it (not the 0x00BBGGRR of the API).
inline Color hex(std::uint32_t rgb, float alpha = 1.0f)
{
    return { ((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha };
}

inline Color mix(Color a, Color b, float t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
}

inline Color withAlpha(Color c, float alpha)
{
    c.a = alpha;
    return c;
}

inline Color lighten(Color c, float t)
{
    return mix(c, Color { 1, 1, 1, c.a }, t);
}

inline Color darken(Color c, float t)
{
    return mix(c, Color { 0, 0, 0, c.a }, t);
}

struct Stop {
    float at;
    Color color;
};
using Stops = std::vector<Stop>;

// Piecewise-linear colour along 0..1; stops are in increasing order.
inline Color sample(const Stops& stops, float t)
{
    if (stops.empty())
        return {};
    if (t <= stops.front().at)
        return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            return mix(stops[i - 1].color, stops[i].color, span > 0 ? (t - stops[i - 1].at) / span : 1.0f);
        }
    }
    return stops.back().color;
}

// A colour for every point; x and y are pixel centres (x + 0.5, y + 0.5).
using Paint = std::function<Color(float x, float y)>;

inline Paint solid(Color c)
{
    return [c](float, float) { return c; };
}

// Gradient from y0 (t = 0) to y1 (t = 1), clamped outside.
inline Paint vgrad(float y0, float y1, Stops stops)
{
    return [=](float, float y) { return sample(stops, clamp01((y - y0) / (y1 - y0))); };
}

inline Paint hgrad(float x0, float x1, Stops stops)
{
    return [=](float x, float) { return sample(stops, clamp01((x - x0) / (x1 - x0))); };
}

// Elliptical gradient: t = 0 at the centre, 1 on the ellipse and beyond.
Paint radial(float cx, float cy, float rx, float ry, Stops stops);

} // namespace art
