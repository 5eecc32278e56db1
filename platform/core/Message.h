#pragma once

#include <cstdint>

namespace plat {

using WindowId = std::uint32_t; // 0: no window
using MsgId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using TimerId = std::uintptr_t;

// Message numbers. The values are the classic ones, since application events
// are numbered from User upward and stored documents rely on them.
namespace msg {
enum : MsgId {
    Null = 0x0000,
    Create = 0x0001,
    Destroy = 0x0002,
    Activate = 0x0006,
    Paint = 0x000F,
    Close = 0x0010,
    Quit = 0x0012,
    SettingChange = 0x001A,
    KeyDown = 0x0100,
    KeyUp = 0x0101,
    Char = 0x0102,
    SysKeyDown = 0x0104,
    SysKeyUp = 0x0105,
    Command = 0x0111,
    Timer = 0x0113,
    InitMenuPopup = 0x0117,
    MenuChar = 0x0120,
    MouseMove = 0x0200,
    LButtonDown = 0x0201,
    LButtonUp = 0x0202,
    User = 0x0400,
};
}

// Activation states carried in the low word of an Activate message's wParam.
namespace activate {
enum : WParam { Inactive = 0, Active = 1, ClickActive = 2 };
}

// The setting-change code posted after the display rotated.
inline constexpr WParam kSettingDisplayRotated = 0x3002;

struct Message {
    WindowId window = 0;
    MsgId id = msg::Null;
    WParam wParam = 0;
    LParam lParam = 0;
    std::uint32_t time = 0; // tick when it was queued
};

constexpr std::uint16_t loWord(std::uintptr_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
constexpr std::uint16_t hiWord(std::uintptr_t v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }
constexpr LParam makeLong(int lo, int hi)
{
    return static_cast<LParam>((static_cast<std::uint32_t>(lo) & 0xFFFF) | ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16));
}

// Timer procedure: runs on the UI thread when its timer message is dispatched,
// with (window, msg::Timer, timer id, tick).
using TimerProc = void (*)(WindowId, MsgId, TimerId, std::uint32_t);

} // namespace plat
