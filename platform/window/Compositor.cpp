#include "platform/window/Compositor.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {
constexpr std::uint32_t kOpaque = 0xFF000000;
}

std::vector<Compositor::Layer> Compositor::layers(const Display& display, const std::vector<const Window*>& stacked)
{
    const Rect screen = display.bounds();
    std::vector<Layer> out;
    if (!display.fullScreen())
        out.push_back(Layer{nullptr, {}, display.softKeyStripRect().intersected(screen), kSoftKeyStripColor});

    Rect client; // the main window's client area on the screen; children are clipped to it
    Point clientOrigin;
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
            const Rect onScreen = r.translated(clientOrigin.x, clientOrigin.y);
            out.push_back(Layer{&w->surface(), {onScreen.left, onScreen.top}, onScreen.intersected(client), 0});
            break;
        }
        }
    }
    if (display.taskBarVisible())
        out.push_back(Layer{nullptr, {}, display.taskBarRect().intersected(screen), kTaskBarColor});
    return out;
}

void Compositor::compose(const std::vector<Layer>& layers, Size screen, Surface& out)
{
    if (out.width() != screen.width || out.height() != screen.height)
        out.resize(screen.width, screen.height);
    out.fill(kScreenColor);
    composeLayers(layers, Rect::fromSize(0, 0, screen.width, screen.height), out);
}

void Compositor::compose(const std::vector<Layer>& layers, Size screen, Surface& out, const Rect& region)
{
    if (out.width() != screen.width || out.height() != screen.height) {
        compose(layers, screen, out);
        return;
    }
    const Rect area = region.intersected(Rect::fromSize(0, 0, screen.width, screen.height));
    if (area.isEmpty())
        return;
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(out.row(y) + area.left, out.row(y) + area.right, kScreenColor);
    composeLayers(layers, area, out);
}

void Compositor::composeLayers(const std::vector<Layer>& layers, const Rect& bounds, Surface& out)
{
    for (const Layer& layer : layers) {
        Rect area = layer.clip.intersected(bounds);
        if (layer.surface) {
            const Surface& s = *layer.surface;
            area = area.intersected(Rect::fromSize(layer.origin.x, layer.origin.y, s.width(), s.height()));
        }
        if (area.isEmpty())
            continue;
        for (int y = area.top; y < area.bottom; ++y) {
            std::uint32_t* dst = out.row(y) + area.left;
            if (!layer.surface) {
                std::fill(dst, dst + area.width(), layer.fill | kOpaque);
                continue;
            }
            const std::uint32_t* src = layer.surface->row(y - layer.origin.y) + (area.left - layer.origin.x);
            for (int i = 0; i < area.width(); ++i)
                dst[i] = src[i] | kOpaque;
        }
    }
}

std::vector<Rect> Compositor::damage(const Surface& before, const Surface& now, const Rect& within)
{
    std::vector<Rect> bands;
    if (before.width() != now.width() || before.height() != now.height())
        return bands;
    const Rect area = within.intersected(Rect::fromSize(0, 0, now.width(), now.height()));
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * sizeof(std::uint32_t);
    int lastChanged = -2;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* a = before.row(y);
        const std::uint32_t* b = now.row(y);
        if (std::memcmp(a + area.left, b + area.left, rowBytes) == 0)
            continue;
        int left = area.left;
        while (a[left] == b[left])
            ++left;
        int right = area.right;
        while (a[right - 1] == b[right - 1])
            --right;
        const Rect changed{left, y, right, y + 1};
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
