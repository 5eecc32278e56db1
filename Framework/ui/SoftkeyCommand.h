#pragma once

#include <cstdint>

// The command numbers a soft-key bar sends to the main window.
namespace SoftkeyCommand {
constexpr std::uint16_t RightMenu = 500;      // right key opening the right popup
constexpr std::uint16_t Placeholder = 503;    // the menu definition's placeholder entry; removed before showing
constexpr std::uint16_t LeftKey = 507;        // left plain key: the only left item
constexpr std::uint16_t RightKey = 508;       // right plain key: the only right item
constexpr std::uint16_t LeftMenu = 509;       // left key opening the left popup
constexpr std::uint16_t LeftItemBase = 510;   // + position: left popup entries (510..529)
constexpr std::uint16_t RightItemBase = 530;  // + position: right popup entries
} // namespace SoftkeyCommand
