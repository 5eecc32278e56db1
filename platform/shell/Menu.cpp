/*
 * Changes a menu's entries by position and runs the change callback once the list is already
 * updated; a refused position changes nothing and reports nothing.
 */
#include "platform/shell/Menu.h"

namespace plat {

// The pointer leads into the vector, so a later insert() or remove() can invalidate it.
const MenuEntry* Menu::entry(int position) const
{
    if (position < 0 || position >= count())
        return nullptr;
    return &m_entries[static_cast<std::size_t>(position)];
}

void Menu::insert(int position, MenuEntry entry)
{
    // With 3 entries, -1 and 7 both become 3, the end.
    if (position < 0 || position > count())
        position = count();
    m_entries.insert(m_entries.begin() + position, std::move(entry));
    changed();
}

bool Menu::remove(int position)
{
    if (position < 0 || position >= count())
        return false;
    m_entries.erase(m_entries.begin() + position);
    changed();
    return true;
}

bool Menu::modify(int position, MenuEntry entry)
{
    if (position < 0 || position >= count())
        return false;
    m_entries[static_cast<std::size_t>(position)] = std::move(entry);
    changed();
    return true;
}

} // namespace plat
