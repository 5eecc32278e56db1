#include "platform/window/WindowConfig.h"

#include "platform/window/headless/HeadlessBackend.h"
#include "platform/window/sdl/SdlBackend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat {

namespace {
const char* env(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

bool parseSize(const std::string& text, Size& out)
{
    int w = 0, h = 0;
    char x = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (w < 64 || h < 64 || w > 4096 || h > 4096)
        return false;
    out = {w, h};
    return true;
}
} // namespace

WindowConfig WindowConfig::fromEnvironment()
{
    WindowConfig config;
    if (const char* v = env("DRAVIKTV_HEADLESS"))
        config.headless = std::string(v) == "1";
    if (const char* v = env("DRAVIKTV_SCALE")) {
        const int scale = std::atoi(v);
        if (scale >= 1 && scale <= 8)
            config.scale = scale;
        else
            std::fprintf(stderr, "DravikTV: DRAVIKTV_SCALE=%s ignored (1 to 8)\n", v);
    }
    if (const char* v = env("DRAVIKTV_DISPLAY")) {
        if (!parseSize(v, config.display.naturalSize))
            std::fprintf(stderr, "DravikTV: DRAVIKTV_DISPLAY=%s ignored (WIDTHxHEIGHT)\n", v);
    }
    if (const char* v = env("DRAVIKTV_TRACE"))
        config.tracePath = v;
    return config;
}

std::unique_ptr<WindowBackend> WindowConfig::makeBackend() const
{
    if (headless)
        return std::make_unique<HeadlessBackend>();
    return std::make_unique<SdlBackend>(scale);
}

} // namespace plat
