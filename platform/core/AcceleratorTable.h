#pragma once

#include "platform/core/Message.h"

#include <vector>

namespace plat {

// Keyboard shortcuts: a matching key-down (with Ctrl when asked) becomes a
// Command message sent to the window, wParam = command | 1 << 16, and the
// key-down is swallowed.
class AcceleratorTable {
public:
    struct Entry {
        int virtualKey;
        bool control;
        std::uint16_t command;
    };

    AcceleratorTable() = default;
    explicit AcceleratorTable(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

    // True when the message was turned into a command.
    bool translate(const Message& m) const;

private:
    std::vector<Entry> m_entries;
};

} // namespace plat
