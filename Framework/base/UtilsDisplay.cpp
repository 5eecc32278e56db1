#include "Framework/base/UtilsDisplay.h"

namespace {

// Until the window layer answers: a 240x320 portrait display that cannot
// turn, with nothing in front of the application.
class FixedDisplay final : public UtilsDisplay {
public:
    int screenWidth() override { return 240; }
    int screenHeight() override { return 320; }
    std::optional<unsigned> supportedRotations() override { return std::nullopt; }
    bool setRotation(unsigned value) override { return value == 0; }
    std::optional<Window> foregroundWindow() override { return std::nullopt; }
};

} // namespace

UtilsDisplay& UtilsDisplay::platformDisplay()
{
    static FixedDisplay display;
    return display;
}
