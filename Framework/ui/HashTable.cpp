#include "Framework/ui/HashTable.h"

#include "Framework/ui/Control.h"

HashTable::~HashTable()
{
    clear();
}

void HashTable::deleteControl(Control* control)
{
    if (control && control->getKind() != KivoControlType::Screen)
        delete control;
}

bool HashTable::addControl(Control* control)
{
    if (!control || control->getName().empty())
        return false;
    auto [it, inserted] = table.try_emplace(control->getName(), control);
    if (!inserted && it->second != control) {
        displaced.push_back(it->second);
        it->second = control;
    }
    return true;
}

Control* HashTable::getControl(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

bool HashTable::freeControl(const std::string& name)
{
    auto it = table.find(name);
    if (it == table.end())
        return false;
    Control* c = it->second;
    table.erase(it);
    deleteControl(c);
    return true;
}

void HashTable::clear()
{
    // Take everything out first: a control's destructor may look names up.
    auto all = std::move(table);
    table.clear();
    auto old = std::move(displaced);
    displaced.clear();
    for (auto& [name, c] : all)
        deleteControl(c);
    for (Control* c : old)
        deleteControl(c);
}

void HashTable::updatePositions()
{
    for (auto& [name, c] : table)
        c->updatePosition();
}
