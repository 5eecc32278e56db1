#pragma once

#include "platform/core/EventLoop.h"
#include "platform/gfx/Rect.h"
#include "platform/window/Window.h"

#include <string>

namespace plat {

struct WindowParams {
    WindowKind kind = WindowKind::Child;
    std::string className; // empty, or a registered class
    std::string title;
    // Main and Bar: screen coordinates; Child and TopMost: main-client
    // coordinates (negative origins are fine). An empty rect for the main
    // window means the default place: the display's work area.
    Rect rect;
    bool visible = true;
    WindowProc proc; // empty: default handling
};

} // namespace plat
