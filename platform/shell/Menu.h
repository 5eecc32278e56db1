#pragma once

#include "platform/core/Message.h"
#include "platform/shell/MenuEntry.h"

#include <functional>
#include <vector>

namespace plat {

// A popup menu: entries by position. Owned by the soft-key bar whose key
// opens it; callers change it while it is closed or open (an open popup is
// redrawn through the change callback).
class Menu {
public:
    Menu() = default;
    explicit Menu(std::vector<MenuEntry> entries) : m_entries(std::move(entries)) {}
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    int count() const { return static_cast<int>(m_entries.size()); }
    const std::vector<MenuEntry>& entries() const { return m_entries; }
    // Null outside 0..count()-1.
    const MenuEntry* entry(int position) const;

    // Before `position`; a position outside 0..count() appends.
    void insert(int position, MenuEntry entry);
    // False outside 0..count()-1.
    bool remove(int position);
    bool modify(int position, MenuEntry entry);

    // What the init-popup message carries to identify this menu.
    WParam handle() const { return reinterpret_cast<WParam>(this); }

    // Called after every change (the bar redraws an open popup).
    void setChangeCallback(std::function<void()> callback) { m_changed = std::move(callback); }

private:
    void changed()
    {
        if (m_changed)
            m_changed();
    }

    std::vector<MenuEntry> m_entries;
    std::function<void()> m_changed;
};

} // namespace plat
