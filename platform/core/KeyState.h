#pragma once

namespace plat {

// Virtual-key codes the system uses.
namespace vk {
enum : int {
    Back = 8,
    Return = 13,
    Shift = 16,
    Control = 17,
    Escape = 27,
    Space = 32,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Select = 41,
    Digit0 = 48,
    Digit3 = 51,
    Digit8 = 56,
    Digit9 = 57,
    A = 65,
    Q = 81,
    R = 82,
    F1 = 112, // left soft key
    F2 = 113, // right soft key
};
}

// Key states. The asynchronous state changes when a key is injected or
// arrives from the window system; the message state changes as key messages
// are taken from the queue, so it is the state as of the message being
// handled (what accelerators and character translation must see when keys
// arrive in a burst). Any thread.
class KeyState {
public:
    static bool isDown(int virtualKey);
    static void setDown(int virtualKey, bool down);
    static bool isDownAtMessage(int virtualKey);
    static void setDownAtMessage(int virtualKey, bool down);
    static void clear();
};

} // namespace plat
