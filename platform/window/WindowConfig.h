#pragma once

#include "platform/window/Display.h"
#include "platform/window/WindowBackend.h"

#include <filesystem>
#include <memory>

namespace plat {

// How the window system starts, from the environment:
//   DRAVIKTV_HEADLESS=1       no display: the headless backend (tests)
//   DRAVIKTV_SCALE=N          desktop window scale, 1-8 (default 2)
//   DRAVIKTV_DISPLAY=WxH      the phone screen's natural size (default 240x320)
//   DRAVIKTV_TRACE=path       append a line per notable window event to path
struct WindowConfig {
    bool headless = false;
    int scale = 2;
    DisplayConfig display;
    std::filesystem::path tracePath;

    static WindowConfig fromEnvironment();
    std::unique_ptr<WindowBackend> makeBackend() const;
};

} // namespace plat
