#pragma once

#include "platform/gfx/Rect.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"

namespace plat {

// Where a window goes when the display has turned. Windows that filled a
// place the shell manages follow it, as the phone's shell resizes them; the
// application moves everything else itself. Holds nothing; UI thread.
class RotationPlacement {
public:
    // The window's rect after the turn from a screen of size `before`.
    static Rect placeAfter(const Window& w, Size before, const Display& display);
};

} // namespace plat
