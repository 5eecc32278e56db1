/*
 * Looks up bars, menus and strings by number; unlike operator[], find() adds no entry on a miss,
 * which gives null or an empty string.
 */
#include "platform/shell/MenuResources.h"

namespace plat {

const MenuBarTemplate* MenuResources::bar(int id) const
{
    auto it = bars.find(id);
    return it == bars.end() ? nullptr : &it->second;
}

const MenuTemplate* MenuResources::menu(int id) const
{
    auto it = menus.find(id);
    return it == menus.end() ? nullptr : &it->second;
}

std::string MenuResources::string(int id) const
{
    auto it = strings.find(id);
    return it == strings.end() ? std::string() : it->second;
}

} // namespace plat
