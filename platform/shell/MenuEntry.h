#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Flags of a popup entry.
namespace menuentry {
enum : unsigned {
    Grayed = 0x1,    // shown, cannot be chosen
    Checked = 0x2,   // shown with a check mark
    Separator = 0x4, // a dividing line; neither text nor id is used
};
}

// One entry of a popup menu. Choosing it posts a command with `id`.
struct MenuEntry {
    std::string text;
    std::uint16_t id = 0;
    unsigned flags = 0; // menuentry bits

    bool isSeparator() const { return (flags & menuentry::Separator) != 0; }
    bool isGrayed() const { return (flags & menuentry::Grayed) != 0; }
    bool isChecked() const { return (flags & menuentry::Checked) != 0; }
    // Can take the highlight: anything but a separator.
    bool selectable() const { return !isSeparator(); }
    // Can be chosen.
    bool enabled() const { return !isSeparator() && !isGrayed(); }
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

} // namespace plat
