/*
 * Keeps owned controls and borrowed screens findable by name in one map. Both add methods build an
 * Entry and pass it to enter, which replaces what the name held. A displaced owned control moves
 * to a side list, so pointers to it stay valid until clear.
 */
#include "Framework/ui/HashTable.h"

#include "Framework/ui/Control.h"
#include "Framework/ui/Screen.h"

HashTable::~HashTable()
{
    clear();
}

Control* HashTable::Entry::get() const
{
    return owned ? owned.get() : screen;
}

bool HashTable::enter(const std::string& name, Entry entry)
{
    auto [it, inserted] = table.try_emplace(name);
    if (!inserted && it->second.owned)
        displaced.push_back(std::move(it->second.owned));
    it->second = std::move(entry);
    return true;
}

bool HashTable::addControl(std::unique_ptr<Control> control)
{
    if (!control || control->getName().empty())
        return false;
    // Copied before the move, which leaves control null while the name is still needed as the key.
    const std::string name = control->getName();
    Entry entry;
    entry.owned = std::move(control);
    return enter(name, std::move(entry));
}

bool HashTable::addScreen(Screen* screen)
{
    if (!screen || screen->getName().empty())
        return false;
    Entry entry;
    entry.screen = screen;
    return enter(screen->getName(), std::move(entry));
}

Control* HashTable::getControl(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

bool HashTable::freeControl(const std::string& name)
{
    // Frees just the current holder of the name; a control it displaced stays in the side list
    // until clear.
    auto it = table.find(name);
    if (it == table.end())
        return false;
    // Out of the table before it is freed: its destructor may look names up.
    Entry gone = std::move(it->second);
    table.erase(it);
    return true;
}

void HashTable::clear()
{
    // Take everything out first: a control's destructor may look names up.
    auto all = std::move(table);
    // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly.
    table.clear();
    auto old = std::move(displaced);
    displaced.clear();
    all.clear();
    old.clear();
}

void HashTable::updatePositions()
{
    for (auto& [name, entry] : table)
        entry.get()->updatePosition();
}
