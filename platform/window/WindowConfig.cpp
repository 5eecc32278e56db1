/*
 * Reads the start-up settings from the environment and makes the backend they select. An unusable
 * scale costs only a warning and keeps the default, while an unusable screen size ends the reading
 * with an error for the caller to show.
 */
#include "platform/window/WindowConfig.h"

#include "platform/window/headless/HeadlessBackend.h"
#include "platform/window/sdl/SdlBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat {

namespace {
const char* env(const char* name)
{
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset.
    return v && *v ? v : nullptr;
}

std::string sizeText(const Size& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}
} // namespace

std::optional<Size> WindowConfig::parseDisplaySize(std::string_view text)
{
    // Compares text instead of parsing numbers: 240X320 is accepted, while 0240x320 or a size with
    // a space is not.
    std::string written(text);
    std::replace(written.begin(), written.end(), 'X', 'x');
    for (const Size& size : kDisplaySizes) {
        if (written == sizeText(size))
            return size;
    }
    return std::nullopt;
}

std::optional<WindowConfig> WindowConfig::fromEnvironment(std::string& error)
{
    WindowConfig config;
    // Only the exact text 1 turns it on.
    if (const char* v = env("DRAVIKTV_HEADLESS"))
        config.headless = std::string(v) == "1";
    if (const char* v = env("DRAVIKTV_SCALE")) {
        // atoi gives 0 for text without a leading number, which the range check turns away; 3x
        // still counts as 3.
        const int scale = std::atoi(v);
        if (scale >= 1 && scale <= 8)
            config.scale = scale;
        else
            std::fprintf(stderr, "DravikTV: DRAVIKTV_SCALE=%s ignored (1 to 8)\n", v);
    }
    if (const char* v = env("DRAVIKTV_DISPLAY")) {
        const std::optional<Size> size = parseDisplaySize(v);
        if (!size) {
            std::string accepted;
            for (const Size& s : kDisplaySizes)
                accepted += (accepted.empty() ? "" : ", ") + sizeText(s);
            // At most 40 characters of the value are repeated, to keep the line short.
            error = "DravikTV: DRAVIKTV_DISPLAY=" + std::string(v).substr(0, 40)
                + " is not a screen size DravikTV lays out; use one of " + accepted;
            return std::nullopt;
        }
        config.display.naturalSize = *size;
    }
    if (const char* v = env("DRAVIKTV_TRACE"))
        config.tracePath = v;
    return config;
}

std::unique_ptr<WindowBackend> WindowConfig::makeBackend() const
{
    // The scale matters only to the desktop window.
    if (headless)
        return std::make_unique<HeadlessBackend>();
    return std::make_unique<SdlBackend>(scale);
}

} // namespace plat
