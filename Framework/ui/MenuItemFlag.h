#pragma once

#include <cstdint>

// Bits of a soft-key item's flags. 0x1 is set by every caller and means nothing.
namespace MenuItemFlag {
constexpr std::uint32_t Grayed = 0x2;    // popup entry grayed
constexpr std::uint32_t Checked = 0x4;   // popup entry checked
constexpr std::uint32_t Separator = 0x8; // popup entry is a separator
constexpr std::uint32_t Callback = 0x10000;  // selecting runs the callback 50 ms later
constexpr std::uint32_t PostEvent = 0x20000; // selecting posts the event with the data
} // namespace MenuItemFlag
