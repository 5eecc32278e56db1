#pragma once

#include "platform/gfx/Rect.h"

#include <string>

namespace plat {

// The window in front, as the foreground test sees it. An all-zero rect
// means there is none.
struct ForegroundWindow {
    Rect rect;
    std::string title;
};

} // namespace plat
