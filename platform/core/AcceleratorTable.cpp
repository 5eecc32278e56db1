/*
 * Sends the command of the first entry that matches a key-down, so for duplicate shortcuts the
 * earlier one wins.
 */
#include "platform/core/AcceleratorTable.h"

#include "platform/core/EventLoop.h"
#include "platform/core/KeyState.h"

namespace plat {

bool AcceleratorTable::translate(const Message& m) const
{
    if (m.id != msg::KeyDown && m.id != msg::SysKeyDown)
        return false;
    // Compared for equality below: an entry without Ctrl does not fire while Ctrl is held.
    const bool ctrl = KeyState::isDownAtMessage(vk::Control);
    for (const auto& e : m_entries) {
        if (static_cast<WParam>(e.virtualKey) == m.wParam && e.control == ctrl) {
            EventLoop::instance().send(m.window, msg::Command, static_cast<WParam>(e.command) | (WParam{1} << 16), 0);
            return true;
        }
    }
    return false;
}

} // namespace plat
