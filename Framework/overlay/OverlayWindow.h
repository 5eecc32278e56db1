#pragma once

#include "platform/core/Message.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/Surface.h"
#include "platform/window/WindowParams.h"

#include <memory>

// The top-most child window of the main window that an overlay over the
// video draws in, and the offscreen surface it is painted from. Calls
// without a window system, or before a window was made, do nothing. UI
// thread only.
class OverlayWindow {
public:
    OverlayWindow() = default;
    ~OverlayWindow() { destroy(); }
    OverlayWindow(const OverlayWindow&) = delete;
    OverlayWindow& operator=(const OverlayWindow&) = delete;

    // Replaces any window made before with a hidden one at (x, y) in
    // main-client coordinates, and the offscreen surface with one of the
    // window's size unless that is empty.
    void create(const char* title, plat::WindowProc proc, int x, int y, int width, int height);
    void destroy();
    void move(int x, int y, int width, int height);
    // Shown on top, or hidden.
    void show(bool on);
    // Copies the offscreen surface into the window.
    void present();

    plat::WindowId id() const { return window; }
    plat::DrawContext* offscreenDC() const { return dc.get(); }

private:
    plat::WindowId window = 0;
    std::unique_ptr<plat::Surface> offscreen;
    std::unique_ptr<plat::DrawContext> dc;
};
