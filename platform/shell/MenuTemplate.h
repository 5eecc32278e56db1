#pragma once

#include "platform/shell/MenuEntry.h"

#include <string>
#include <vector>

namespace plat {

// One popup of a menu definition: its title and its entries.
struct MenuPopupTemplate {
    std::string title;
    std::vector<MenuEntry> entries;
};

// A menu definition: its popups in order (a bar key names one by index).
struct MenuTemplate {
    std::vector<MenuPopupTemplate> popups;
};

} // namespace plat
