#pragma once

#include "platform/window/Display.h"
#include "platform/window/WindowBackend.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// How the window system starts, from the environment:
//   DRAVIKTV_HEADLESS=1       no display: the headless backend (tests)
//   DRAVIKTV_SCALE=N          desktop window scale, 1-8 (default 2)
//   DRAVIKTV_DISPLAY=WxH      the phone screen's natural size, one of
//                             kDisplaySizes (default 240x320)
//   DRAVIKTV_TRACE=path       append a line per notable window event to path
struct WindowConfig {
    // The screen sizes the screens have layouts for; any other size would
    // draw a layout in a corner of the window.
    static constexpr std::array<Size, 4> kDisplaySizes{{{240, 320}, {240, 240}, {320, 240}, {320, 320}}};

    bool headless = false;
    int scale = 2;
    DisplayConfig display;
    std::filesystem::path tracePath;

    // Nothing, with `error` set to the line to show, when a value cannot be
    // started with.
    static std::optional<WindowConfig> fromEnvironment(std::string& error);
    // One of kDisplaySizes written WIDTHxHEIGHT; nothing for any other text.
    static std::optional<Size> parseDisplaySize(std::string_view text);
    std::unique_ptr<WindowBackend> makeBackend() const;
};

} // namespace plat
