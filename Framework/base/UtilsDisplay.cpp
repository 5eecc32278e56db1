#include "Framework/base/UtilsDisplay.h"

#include "platform/window/WindowSystem.h"

namespace {

// The live window system's display and foreground model. Without one (tools,
// early start-up): a 240x320 portrait display that cannot turn, with nothing
// in front of the application.
class PlatformDisplay final : public UtilsDisplay {
public:
    int screenWidth() override
    {
        const plat::WindowSystem* ws = plat::WindowSystem::current();
        return ws ? ws->display().size().width : 240;
    }
    int screenHeight() override
    {
        const plat::WindowSystem* ws = plat::WindowSystem::current();
        return ws ? ws->display().size().height : 320;
    }
    std::optional<unsigned> supportedRotations() override
    {
        const plat::WindowSystem* ws = plat::WindowSystem::current();
        if (!ws)
            return std::nullopt;
        return ws->display().supportedRotations();
    }
    bool setRotation(unsigned value) override
    {
        plat::WindowSystem* ws = plat::WindowSystem::current();
        return ws ? ws->display().setRotation(value) : value == 0;
    }
    std::optional<Window> foregroundWindow() override
    {
        const plat::WindowSystem* ws = plat::WindowSystem::current();
        if (!ws)
            return std::nullopt;
        const plat::ForegroundWindow front = ws->foreground();
        return Window{front.rect.left, front.rect.top, front.rect.right, front.rect.bottom, front.title};
    }
};

} // namespace

UtilsDisplay& UtilsDisplay::platformDisplay()
{
    static PlatformDisplay display;
    return display;
}
