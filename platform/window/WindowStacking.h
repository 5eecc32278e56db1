#pragma once

#include "platform/core/EventLoop.h"
#include "platform/gfx/Rect.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"
#include "platform/window/WindowRegistry.h"

#include <optional>
#include <vector>

namespace plat {

// Where the windows of a registry lie on the screen: their stacking order,
// screen coordinates and the window a point hits. Holds nothing; UI thread,
// like the registry it reads.
class WindowStacking {
public:
    // The visible windows, bottom to top (band order, then z).
    static std::vector<const Window*> order(const WindowRegistry& windows);
    // Child and TopMost windows are placed in main-client coordinates.
    static std::optional<Point> clientToScreen(const WindowRegistry& windows, WindowId id, Point p);
    // The visible window that takes input at a screen point (0: none).
    static WindowId hitTest(const WindowRegistry& windows, const Display& display, Point screen);
};

} // namespace plat
