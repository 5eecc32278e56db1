#pragma once

#include "platform/core/Message.h"

#include <cstdint>

namespace plat {

// The key-data word of key messages: repeat count in bits 0-15, bit 30 set
// when the key was already down, bit 31 set on release.
namespace keydata {
inline constexpr std::uint32_t kWasDown = 1u << 30;
inline constexpr std::uint32_t kReleased = 1u << 31;

constexpr LParam make(std::uint16_t repeat, bool wasDown, bool released)
{
    return static_cast<LParam>(static_cast<std::uint32_t>(repeat) | (wasDown ? kWasDown : 0u)
                               | (released ? kReleased : 0u));
}
constexpr std::uint16_t repeatCount(LParam data) { return static_cast<std::uint16_t>(data & 0xFFFF); }
constexpr bool wasDown(LParam data) { return (static_cast<std::uint32_t>(data) & kWasDown) != 0; }
constexpr bool released(LParam data) { return (static_cast<std::uint32_t>(data) & kReleased) != 0; }
} // namespace keydata

// The key-state word of pointer messages (wParam).
namespace mousekey {
enum : WParam { LeftButton = 0x1, Shift = 0x4, Control = 0x8 };
}

} // namespace plat
