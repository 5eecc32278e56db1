/*
 * Keeps two tables of 256 atomic flags, one written by setDown and one by setDownAtMessage, which
 * EventLoop calls as it removes key messages; a code outside 0 to 255 reads as up and is ignored
 * when written.
 */
#include "platform/core/KeyState.h"

#include <array>
#include <atomic>

namespace plat {

namespace {
std::array<std::atomic<bool>, 256> g_down{};
std::array<std::atomic<bool>, 256> g_atMessage{};
}

bool KeyState::isDown(int virtualKey)
{
    return virtualKey >= 0 && virtualKey < 256 && g_down[virtualKey].load();
}

void KeyState::setDown(int virtualKey, bool down)
{
    if (virtualKey >= 0 && virtualKey < 256)
        g_down[virtualKey].store(down);
}

bool KeyState::isDownAtMessage(int virtualKey)
{
    return virtualKey >= 0 && virtualKey < 256 && g_atMessage[virtualKey].load();
}

void KeyState::setDownAtMessage(int virtualKey, bool down)
{
    if (virtualKey >= 0 && virtualKey < 256)
        g_atMessage[virtualKey].store(down);
}

void KeyState::clear()
{
    for (auto& k : g_down)
        k.store(false);
    for (auto& k : g_atMessage)
        k.store(false);
}

} // namespace plat
