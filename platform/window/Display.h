#pragma once

#include "platform/gfx/Rect.h"

#include <functional>

namespace plat {

// Rotation values, also the bits of the supported-rotations mask. 0 is the
// natural orientation and always supported.
namespace rotation {
enum : unsigned { None = 0, By90 = 1, By180 = 2, By270 = 4 };
}

struct DisplayConfig {
    Size naturalSize{240, 320};
    unsigned supportedRotations = rotation::By90 | rotation::By180 | rotation::By270;
};

// The phone's screen: size after rotation, the task bar at the top and the
// soft-key strip at the bottom, full screen. UI thread only.
class Display {
public:
    static constexpr int kTaskBarHeight = 26;
    static constexpr int kSoftKeyBarHeight = 26;

    explicit Display(DisplayConfig config = {});

    // The screen's metrics as they are now: the natural size, swapped by a
    // quarter turn. Any size is reported as configured; callers clamp.
    Size size() const;
    Rect bounds() const { return Rect::fromSize(0, 0, size().width, size().height); }
    Size naturalSize() const { return m_config.naturalSize; }

    unsigned rotation() const { return m_rotation; }
    unsigned supportedRotations() const { return m_config.supportedRotations; }
    void setSupportedRotations(unsigned mask) { m_config.supportedRotations = mask; }
    // False for a value that is not a single supported rotation (0 always is).
    // A change calls the observer, which posts the setting change.
    bool setRotation(unsigned value);

    // Full screen hides the task bar (its height stays what it is).
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on) { m_fullScreen = on; }
    int taskBarHeight() const { return kTaskBarHeight; }
    bool taskBarVisible() const { return !m_fullScreen; }
    Rect taskBarRect() const { return Rect::fromSize(0, 0, size().width, kTaskBarHeight); }
    Rect softKeyStripRect() const;
    // Between the task bar and the soft-key strip: where a main window made
    // at the default place lies.
    Rect workArea() const;

    // Called after the rotation changed, with the size before it.
    void setObserver(std::function<void(Size before)> observer) { m_observer = std::move(observer); }

private:
    DisplayConfig m_config;
    unsigned m_rotation = rotation::None;
    bool m_fullScreen = false;
    std::function<void(Size)> m_observer;
};

} // namespace plat
