#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Control;
class Screen;

// Name -> control. It owns the controls entered with addControl; screens are
// entered with addScreen and never freed by it. A control entered under a
// name already present displaces the old one, which is then kept (and freed
// with the table) but no longer found.
class HashTable {
public:
    HashTable() = default;
    ~HashTable();
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    // False for null or an empty name (the refused control is freed).
    bool addControl(std::unique_ptr<Control> control);
    // Not owned: the screen must outlive its entry. False for null or an empty name.
    bool addScreen(Screen* screen);
    Control* getControl(const std::string& name) const;
    bool freeControl(const std::string& name);
    void clear();
    void updatePositions();
    std::size_t size() const { return table.size(); }
    std::size_t displacedCount() const { return displaced.size(); }

private:
    // Either owns its control or names a screen it does not own.
    struct Entry {
        std::unique_ptr<Control> owned;
        Screen* screen = nullptr;
        Control* get() const;
    };

    bool enter(const std::string& name, Entry entry);

    std::unordered_map<std::string, Entry> table;
    std::vector<std::unique_ptr<Control>> displaced; // displaced screens are dropped, not kept
};
