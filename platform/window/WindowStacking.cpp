/*
 * Derives everything afresh from the registry on each call: the draw order of the visible windows,
 * screen points from client points, and the window under a point. Hit testing walks that same draw
 * order from the top down, so a tap lands on the window seen there. Child and TopMost rects are
 * relative to the main window's top left corner, so both lookups give nothing for them without it.
 */
#include "platform/window/WindowStacking.h"

#include <algorithm>

namespace plat {

namespace {

int band(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Main:
        return 0;
    case WindowKind::Child:
        return 1;
    case WindowKind::TopMost:
        return 2;
    case WindowKind::Bar:
        return 3;
    }
    return 0;
}

} // namespace

std::optional<Point> WindowStacking::clientToScreen(const WindowRegistry& windows, WindowId id, Point p)
{
    const Window* w = windows.find(id);
    if (!w)
        return std::nullopt;
    Point origin{w->rect().left, w->rect().top};
    // With the main window at (0, 20) and a child at (10, 30), client point (5, 5) becomes (15,
    // 55).
    if (w->kind() == WindowKind::Child || w->kind() == WindowKind::TopMost) {
        const Window* main = windows.find(windows.mainWindow());
        if (!main)
            return std::nullopt;
        origin.x += main->rect().left;
        origin.y += main->rect().top;
    }
    return Point{p.x + origin.x, p.y + origin.y};
}

std::vector<const Window*> WindowStacking::order(const WindowRegistry& windows)
{
    std::vector<const Window*> out;
    windows.forEach([&out](const Window& w) {
        if (w.visible())
            out.push_back(&w);
    });
    // The band outranks z, so a Child raised to z 9 still lies under a TopMost at z 2.
    std::sort(out.begin(), out.end(), [](const Window* a, const Window* b) {
        const int ba = band(a->kind()), bb = band(b->kind());
        return ba != bb ? ba < bb : a->z() < b->z();
    });
    return out;
}

WindowId WindowStacking::hitTest(const WindowRegistry& windows, const Display& display, Point p)
{
    if (!display.bounds().contains(p.x, p.y))
        return 0;
    if (display.taskBarVisible() && display.taskBarRect().contains(p.x, p.y))
        return 0;
    const auto stacked = order(windows);
    const Window* main = nullptr;
    // Searched among the visible windows, so a hidden main window makes its Child and TopMost
    // windows unhittable.
    for (const Window* w : stacked) {
        if (w->kind() == WindowKind::Main)
            main = w;
    }
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
        const Window* w = *it;
        Rect onScreen = w->rect();
        if (w->kind() == WindowKind::Child || w->kind() == WindowKind::TopMost) {
            if (!main)
                continue;
            onScreen = onScreen.translated(main->rect().left, main->rect().top).intersected(main->rect());
        }
        if (onScreen.contains(p.x, p.y))
            return w->id();
    }
    return 0;
}

} // namespace plat
