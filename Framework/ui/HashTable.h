#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Control;

// Name -> control; owns its controls, except screens, which it never deletes.
// A control entered under a name already present displaces the old one,
// which is then kept (and freed with the table) but no longer found.
class HashTable {
public:
    HashTable() = default;
    ~HashTable();
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    // False for null or an empty name.
    bool addControl(Control* control);
    Control* getControl(const std::string& name) const;
    bool freeControl(const std::string& name);
    void clear();
    void updatePositions();
    std::size_t size() const { return table.size(); }
    std::size_t displacedCount() const { return displaced.size(); }

private:
    static void deleteControl(Control* control);

    std::unordered_map<std::string, Control*> table;
    std::vector<Control*> displaced;
};
