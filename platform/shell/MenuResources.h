#pragma once

#include "platform/shell/MenuBarTemplate.h"
#include "platform/shell/MenuTemplate.h"

#include <map>
#include <string>

namespace plat {

// The soft-key bar definitions, menus and strings a module carries, looked
// up by number. The shell reads them when it makes a bar; it keeps no
// pointer into them.
class MenuResources {
public:
    std::map<int, MenuBarTemplate> bars;
    std::map<int, MenuTemplate> menus;
    std::map<int, std::string> strings;

    const MenuBarTemplate* bar(int id) const;
    const MenuTemplate* menu(int id) const;
    // "" when the module has no such string.
    std::string string(int id) const;
};

} // namespace plat
