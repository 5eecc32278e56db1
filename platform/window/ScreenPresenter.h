#pragma once

#include "platform/gfx/Rect.h"
#include "platform/gfx/Surface.h"
#include "platform/window/Compositor.h"
#include "platform/window/WindowBackend.h"

#include <vector>

namespace plat {

// The composed screen and the copy of it the backend shows, so that only
// what changed is handed over. UI thread only.
class ScreenPresenter {
public:
    const Surface& screen() const { return m_screen; }
    // Composes the whole screen.
    const Surface& compose(const std::vector<Compositor::Layer>& layers, Size size);
    // Composes only inside `region`; the rest is as the last composition left it.
    void compose(const std::vector<Compositor::Layer>& layers, Size size, const Rect& region);
    // Hands the backend what of the screen inside `region` differs from what
    // it shows (everything when forced or resized).
    void present(WindowBackend& backend, bool force, const Rect& region);

private:
    Surface m_screen;
    Surface m_presented;
};

} // namespace plat
