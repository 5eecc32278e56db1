#pragma once

#include <optional>
#include <string>

// What Utils asks of the display and the window system: metrics, rotation and
// the window in front. The default answers from the window layer; tests
// install their own with Utils::setDisplay.
class UtilsDisplay {
public:
    struct Window {
        int left = 0, top = 0, right = 0, bottom = 0; // screen coordinates
        std::string title;                            // UTF-8
    };

    virtual ~UtilsDisplay() = default;
    // The display's current size in pixels (it follows rotation).
    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;
    // Rotations the display can take as a mask (1 = 90, 2 = 180, 4 = 270
    // degrees); none when the query fails.
    virtual std::optional<unsigned> supportedRotations() = 0;
    // Turns the display: 0 for 0 degrees, 1 for 90, 2 for 180, 4 for 270.
    virtual bool setRotation(unsigned value) = 0;
    // The window in front; none when there is none.
    virtual std::optional<Window> foregroundWindow() = 0;

    // The built-in implementation over the window layer.
    static UtilsDisplay& platformDisplay();
};
