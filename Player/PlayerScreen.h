#pragma once

#include "platform/gfx/Rect.h"

#include <cstdint>
#include <optional>

// What the picture watchdogs read and change on the screen: pixels of the
// composited screen, the rectangle of the window the application draws into,
// and the wait cursor. The default works on the window system; tests install
// their own with Player::setScreen. UI thread only.
class PlayerScreen {
public:
    virtual ~PlayerScreen() = default;

    // False when the screen cannot be read at all.
    virtual bool readable() = 0;
    // The colour at a screen point as 0x00BBGGRR; none where it cannot be read.
    virtual std::optional<std::uint32_t> pixel(int x, int y) = 0;
    // The client rectangle (from 0, 0) of the window behind the application's
    // drawing context; none when there is no such window.
    virtual std::optional<plat::Rect> drawingWindowRect() = 0;
    // Shows the platform wait cursor, or puts the cursor that was in place back.
    virtual void setWaitCursor(bool on) = 0;

    // The built-in screen over the window system.
    static PlayerScreen& platformScreen();
};
