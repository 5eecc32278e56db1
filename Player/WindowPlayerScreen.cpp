/*
 * Answers screen queries from the current window system, looked up again on each call, so one that
 * appears or goes away later is noticed.
 */
#include "Player/WindowPlayerScreen.h"

#include "Framework/base/Utils.h"
#include "platform/window/WindowSystem.h"

bool WindowPlayerScreen::readable() { return plat::WindowSystem::current() != nullptr; }

std::optional<std::uint32_t> WindowPlayerScreen::pixel(int x, int y)
{
    plat::WindowSystem* ws = plat::WindowSystem::current();
    if (!ws)
        return std::nullopt;
    const std::optional<std::uint32_t> argb = ws->screenPixel({x, y});
    if (!argb)
        return std::nullopt;
    // a8r8g8b8 to 0x00BBGGRR.
    const std::uint32_t r = (*argb >> 16) & 0xFF, g = (*argb >> 8) & 0xFF, b = *argb & 0xFF;
    // 0xFF112233 becomes 0x00332211. Dropping alpha matters: opaque black turns into 0, the value
    // ScreenSampler::isBlack compares with.
    return r | g << 8 | b << 16;
}

std::optional<plat::Rect> WindowPlayerScreen::drawingWindowRect()
{
    plat::WindowSystem* ws = plat::WindowSystem::current();
    const plat::Window* w = ws ? ws->window(Utils::getMainWindow()) : nullptr;
    if (!w)
        return std::nullopt;
    // Only the size is used; the window's position is dropped.
    return plat::Rect::fromSize(0, 0, w->rect().width(), w->rect().height());
}

PlayerScreen& PlayerScreen::platformScreen()
{
    // Created on the first call and shared by all callers.
    static WindowPlayerScreen screen;
    return screen;
}
