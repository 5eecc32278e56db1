/*
 * Compares a window's rect with the places the shell gave out on the old screen and answers the
 * same place on the turned one. Only an exact match of kind and rect counts; any other window
 * keeps its rect.
 */
#include "platform/window/RotationPlacement.h"

namespace plat {

Rect RotationPlacement::placeAfter(const Window& w, Size before, const Display& display)
{
    const Rect oldBounds = Rect::fromSize(0, 0, before.width, before.height);
    // Edges, not sizes: left, top, right, bottom.
    const Rect oldWorkArea{0, Display::kTaskBarHeight, before.width, before.height - Display::kSoftKeyBarHeight};
    const Rect oldStrip{0, before.height - Display::kSoftKeyBarHeight, before.width, before.height};
    if (w.kind() == WindowKind::Main && w.rect() == oldWorkArea)
        return display.workArea();
    if (w.kind() == WindowKind::Main && w.rect() == oldBounds)
        return display.bounds();
    if (w.kind() == WindowKind::Bar && w.rect() == oldStrip)
        return display.softKeyStripRect();
    return w.rect();
}

} // namespace plat
