#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// One key of a soft-key bar definition.
struct MenuBarKeyTemplate {
    static constexpr std::uint16_t kNoImage = 0xFFFE;
    static constexpr std::uint16_t kNoPopup = 0xFFFF;
    static constexpr std::uint8_t kStateEnabled = 0x04;
    static constexpr std::uint8_t kStyleDropDown = 0x08; // the key opens a popup
    static constexpr std::uint8_t kStyleAutoSize = 0x10;

    std::uint16_t image = kNoImage;
    std::uint16_t command = 0;
    std::uint8_t state = kStateEnabled;
    std::uint8_t style = kStyleAutoSize;
    std::uint16_t stringId = 0;       // default label, from the module's string table
    std::uint16_t popupIndex = kNoPopup; // which popup of the bar's menu the key opens

    bool opensPopup() const { return (style & kStyleDropDown) != 0 && popupIndex != kNoPopup; }
};

// A soft-key bar definition: the menu whose popups the keys open, and the
// keys from left to right.
struct MenuBarTemplate {
    std::uint16_t menuId = 0;
    std::vector<MenuBarKeyTemplate> keys;
};

} // namespace plat
