#pragma once

#include "platform/core/Waiter.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Surface.h"

#include <string>
#include <vector>

namespace plat {

class WindowSystem;

// What differs between a real window and a headless run. Chosen once at
// start-up and owned by the WindowSystem. UI thread only, except where noted.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // Opens the native side for a screen of `screen` pixels. False when there
    // is no display to open.
    virtual bool open(WindowSystem& system, Size screen) = 0;
    // Shows the composited screen, of which only `damage` (screen
    // coordinates, not overlapping) changed since the last call.
    virtual void present(const Surface& screen, const std::vector<Rect>& damage) = 0;
    // Brings the native window to the front.
    virtual void raise() = 0;
    virtual void screenResized(Size screen) = 0;
    // The main window's title, for the native window.
    virtual void setTitle(const std::string& title) = 0;
    // The loop's waiter while this backend runs, or null to keep the one in force.
    virtual Waiter* waiter() = 0;
    virtual bool isHeadless() const = 0;
    // The native window or its display went away underneath the application
    // (destroyed by another program, the display server gone); the backend
    // has asked the main window to close. Any thread.
    virtual bool windowLost() const { return false; }
};

} // namespace plat
