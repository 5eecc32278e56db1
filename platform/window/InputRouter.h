#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/Message.h"
#include "platform/gfx/Rect.h"
#include "platform/window/Display.h"
#include "platform/window/WindowRegistry.h"

#include <cstdint>

namespace plat {

// Routes keys to the focus window and the pointer to the window it went down
// on, as messages posted to them. UI thread only, like the registry and the
// display it reads.
class InputRouter {
public:
    InputRouter(const WindowRegistry& windows, const Display& display) : m_windows(windows), m_display(display) {}

    // Keys go to the focus window with key data; the key state is updated
    // here, before the message is queued.
    void keyDown(int virtualKey, std::uint16_t repeat);
    void keyUp(int virtualKey);
    // Pointer at screen coordinates; the window hit on the way down gets the
    // move and up messages too. Client coordinates go in the messages.
    WindowId pointerDown(Point screen);
    void pointerMove(Point screen);
    void pointerUp(Point screen);

    void setFocus(WindowId id) { m_focus = id; }
    // The focus window while it exists, else the main window.
    WindowId focus() const;
    // The window is gone: it neither has the focus nor the pointer any more.
    void forget(WindowId id);

private:
    WParam pointerKeys(bool buttonDown) const;
    bool postPointer(WindowId target, MsgId message, Point screen, bool buttonDown);

    const WindowRegistry& m_windows;
    const Display& m_display;
    WindowId m_focus = 0;
    WindowId m_captured = 0;
};

} // namespace plat
