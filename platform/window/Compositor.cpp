/*
 * Builds the screen image from a list of layers, bottom to top. layers() makes that list from the
 * display and the visible windows, and both compose() overloads hand it to composeLayers(), which
 * fills the gaps and then draws the layers in order. pixelAt() answers from the same list without
 * drawing. damage() and copyRects() work on finished images: one finds the rectangles that differ,
 * the other copies given rectangles. Nothing is kept between calls, and layers only point at
 * window surfaces, so those must outlive the list.
 */
#include "platform/window/Compositor.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>

namespace plat {

namespace {
constexpr std::uint32_t kOpaque = 0xFF000000;

void fillArea(Surface& out, const Rect& r, std::uint32_t argb)
{
    // pixman_fill takes its stride in 32-bit words, so passing the width relies on rows without
    // padding. It answers false when it cannot do the fill, and the loop then writes the rows.
    if (pixman_fill(out.data(), out.width(), 32, r.left, r.top, r.width(), r.height(), argb))
        return;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(out.row(y) + r.left, out.row(y) + r.right, argb);
}

// pixman's copy of x8r8g8b8 into a8r8g8b8 sets every alpha to opaque, as the
// screen needs, with its vector paths.
void copyOpaque(const Surface& src, Point origin, const Rect& area, Surface& out)
{
    // Both images only wrap the surfaces' pixels, so releasing them leaves the pixels in place.
    // pixman wants non-const bits, but the source is only read.
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, src.width(), src.height(),
                                                 const_cast<std::uint32_t*>(src.data()), src.stride());
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, out.width(), out.height(), out.data(), out.stride());
    if (s && d) {
        // The source position is the area less the origin: for a surface placed at (10, 46), an
        // area starting at (12, 50) is read from (2, 4).
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, area.left - origin.x, area.top - origin.y, 0, 0,
                                 area.left, area.top, area.width(), area.height());
    } else {
        for (int y = area.top; y < area.bottom; ++y) {
            std::uint32_t* dst = out.row(y) + area.left;
            const std::uint32_t* from = src.row(y - origin.y) + (area.left - origin.x);
            for (int i = 0; i < area.width(); ++i)
                dst[i] = from[i] | kOpaque;
        }
    }
    if (s)
        pixman_image_unref(s);
    if (d)
        pixman_image_unref(d);
}

} // namespace

std::vector<Compositor::Layer> Compositor::layers(const Display& display, const std::vector<const Window*>& stacked)
{
    const Rect screen = display.bounds();
    std::vector<Layer> out;
    // First in the list and so lowest: a window that reaches the bottom of the screen covers the
    // strip.
    if (!display.fullScreen())
        out.push_back(Layer{nullptr, {}, display.softKeyStripRect().intersected(screen), kSoftKeyStripColor});

    Rect client; // the main window's client area on the screen; children are clipped to it
    Point clientOrigin;
    // Found before any window layer is made, since children need its origin and clip. The origin
    // is taken from the unclipped rectangle, so children stay in place when the main window hangs
    // off the screen.
    for (const Window* w : stacked) {
        if (w->kind() == WindowKind::Main) {
            client = w->rect().intersected(screen);
            clientOrigin = {w->rect().left, w->rect().top};
            break;
        }
    }
    for (const Window* w : stacked) {
        const Rect& r = w->rect();
        switch (w->kind()) {
        case WindowKind::Main:
        case WindowKind::Bar:
            out.push_back(Layer{&w->surface(), {r.left, r.top}, r.intersected(screen), 0});
            break;
        case WindowKind::Child:
        case WindowKind::TopMost: {
            if (client.isEmpty())
                break; // no main window shown: its children cannot show either
            // Child rectangles count from the main window's corner: with that at (0, 26), a child
            // at (10, 20) lands at (10, 46).
            const Rect onScreen = r.translated(clientOrigin.x, clientOrigin.y);
            out.push_back(Layer{&w->surface(), {onScreen.left, onScreen.top}, onScreen.intersected(client), 0});
            break;
        }
        }
    }
    // Added last, so it is drawn over any window that reaches under it.
    if (display.taskBarVisible())
        out.push_back(Layer{nullptr, {}, display.taskBarRect().intersected(screen), kTaskBarColor});
    return out;
}

void Compositor::compose(const std::vector<Layer>& layers, Size screen, Surface& out)
{
    if (out.width() != screen.width || out.height() != screen.height)
        out.resize(screen.width, screen.height);
    composeLayers(layers, Rect::fromSize(0, 0, screen.width, screen.height), out);
}

void Compositor::compose(const std::vector<Layer>& layers, Size screen, Surface& out, const Rect& region)
{
    // A resized surface has no earlier picture worth keeping outside the region, so the whole
    // screen is composed.
    if (out.width() != screen.width || out.height() != screen.height) {
        compose(layers, screen, out);
        return;
    }
    const Rect area = region.intersected(Rect::fromSize(0, 0, screen.width, screen.height));
    if (area.isEmpty())
        return;
    composeLayers(layers, area, out);
}

void Compositor::composeLayers(const std::vector<Layer>& layers, const Rect& bounds, Surface& out)
{
    std::vector<Rect> areas;
    areas.reserve(layers.size());
    for (const Layer& layer : layers) {
        Rect area = layer.clip.intersected(bounds);
        if (layer.surface) {
            const Surface& s = *layer.surface;
            // A clip may reach past its surface. Trimming it here keeps the copy inside the source
            // and leaves the rest to the screen colour or lower layers.
            area = area.intersected(Rect::fromSize(layer.origin.x, layer.origin.y, s.width(), s.height()));
        }
        // Empty areas are stored too, so that areas[i] belongs to layers[i] in the drawing loop.
        areas.push_back(area);
    }
    // The screen colour goes only where no layer will draw: every pixel is written
    // once unless layers overlap.
    pixman_region32_t uncovered;
    pixman_region32_init_rect(&uncovered, bounds.left, bounds.top, static_cast<unsigned>(bounds.width()),
                              static_cast<unsigned>(bounds.height()));
    for (const Rect& a : areas) {
        if (a.isEmpty())
            continue;
        pixman_region32_t covered;
        pixman_region32_init_rect(&covered, a.left, a.top, static_cast<unsigned>(a.width()),
                                  static_cast<unsigned>(a.height()));
        pixman_region32_subtract(&uncovered, &uncovered, &covered);
        pixman_region32_fini(&covered);
    }
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&uncovered, &n);
    for (int i = 0; i < n; ++i)
        fillArea(out, {boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2}, kScreenColor);
    pixman_region32_fini(&uncovered);

    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Layer& layer = layers[i];
        const Rect& area = areas[i];
        if (area.isEmpty())
            continue;
        if (layer.surface)
            copyOpaque(*layer.surface, layer.origin, area, out);
        else
            fillArea(out, area, layer.fill | kOpaque);
    }
}

std::vector<Rect> Compositor::damage(const Surface& before, const Surface& now, const Rect& within)
{
    std::vector<Rect> bands;
    if (before.width() != now.width() || before.height() != now.height())
        return bands;
    const Rect area = within.intersected(Rect::fromSize(0, 0, now.width(), now.height()));
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * sizeof(std::uint32_t);
    // Starts at -2 because -1 would make row 0 look adjacent to a changed row, and bands.back()
    // would then be called on an empty list.
    int lastChanged = -2;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* a = before.row(y);
        const std::uint32_t* b = now.row(y);
        if (std::memcmp(a + area.left, b + area.left, rowBytes) == 0)
            continue;
        // The rows are known to differ inside the area, so both scans stop at a changed pixel
        // without a bounds check.
        int left = area.left;
        while (a[left] == b[left])
            ++left;
        int right = area.right;
        while (a[right - 1] == b[right - 1])
            --right;
        const Rect changed{left, y, right, y + 1};
        // Changed rows 3, 4 and 5 give one band as wide as their joint columns, and row 7 starts
        // another. Once 16 bands exist, the last one grows instead and may take in unchanged rows.
        if (lastChanged == y - 1 || bands.size() == kMaxDamage)
            bands.back() = bands.back().united(changed);
        else
            bands.push_back(changed);
        lastChanged = y;
    }
    return bands;
}

void Compositor::copyRects(const Surface& from, const std::vector<Rect>& rects, Surface& to)
{
    const Rect bounds = Rect::fromSize(0, 0, std::min(from.width(), to.width()), std::min(from.height(), to.height()));
    for (const Rect& r : rects) {
        const Rect area = r.intersected(bounds);
        for (int y = area.top; y < area.bottom; ++y)
            std::copy(from.row(y) + area.left, from.row(y) + area.right, to.row(y) + area.left);
    }
}

std::optional<std::uint32_t> Compositor::pixelAt(const std::vector<Layer>& layers, Size screen, Point p)
{
    if (p.x < 0 || p.y < 0 || p.x >= screen.width || p.y >= screen.height)
        return std::nullopt;
    // Searches from the top layer down, since the last one drawn wins. A point inside the clip but
    // outside the surface falls through to the layer below, which matches the trimming in
    // composeLayers().
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (!it->clip.contains(p.x, p.y))
            continue;
        if (!it->surface)
            return it->fill | kOpaque;
        const Surface& s = *it->surface;
        const int x = p.x - it->origin.x, y = p.y - it->origin.y;
        if (x >= 0 && y >= 0 && x < s.width() && y < s.height())
            return s.pixel(x, y) | kOpaque;
    }
    return kScreenColor;
}

} // namespace plat
