/*
 * Tracks Shift+3 across key messages in static state, which the press and release checks share.
 * Events::translateEvent calls them with the key already stored as argument 0.
 */
#include "Framework/events/MuteEvent.h"

#include "Framework/events/Event.h"
#include "platform/core/Clock.h"
#include "platform/core/KeyState.h"

unsigned long MuteEvent::pressedTick = 0;
unsigned long MuteEvent::pressedTime = 0;
int MuteEvent::toggled = 0;
int MuteEvent::pressed = 0;
bool MuteEvent::muteEnable = false;
bool MuteEvent::mute = false;

namespace {
constexpr int kMuteKey = plat::vk::Digit3;
constexpr unsigned long kHoldMs = 1000;
std::uint32_t now() { return plat::Clock::current().tickMs(); }
}

bool MuteEvent::isMuteKeyDownValid(Event* event)
{
    if (!event || event->getParam(0) != kMuteKey)
        return false;
    // A 3 without Shift ends the current press, so the next one with Shift counts as new.
    if (!plat::KeyState::isDown(plat::vk::Shift)) {
        pressedTick = 0;
        pressedTime = 0;
        pressed = 0;
        return false;
    }
    if (!pressed) {
        pressed = 1;
        pressedTime = 0;
        pressedTick = now();
        return true;
    }
    // 32-bit tick difference, so a wrap in between still measures right.
    pressedTime = static_cast<std::uint32_t>(now() - static_cast<std::uint32_t>(pressedTick));
    // Accepted at tick 5000, a repeat at 6000 changes nothing, while one at 6001 gives 1001 and
    // marks a long hold.
    if (pressedTime > kHoldMs && !toggled)
        toggled = 1;
    return false;
}

bool MuteEvent::MuteKeyUp(Event* event)
{
    if (!event)
        return true;
    const auto key = event->getParam(0);
    if (key != plat::vk::Shift && key != kMuteKey)
        return true;
    // Saved before the reset: after a long hold the first release, of Shift or 3, returns false,
    // and the other then returns true.
    const int wasToggled = toggled;
    pressed = 0;
    toggled = 0;
    pressedTick = 0;
    pressedTime = 0;
    return !wasToggled;
}

void MuteEvent::reset()
{
    pressedTick = pressedTime = 0;
    toggled = pressed = 0;
    muteEnable = mute = false;
}
