#pragma once

#include "platform/shell/Menu.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// One key of a live soft-key bar: a plain key posts its command, a popup
// key opens its menu. An empty label hides the key.
struct SoftkeyBarKey {
    std::uint16_t command = 0;
    std::string label;
    std::unique_ptr<Menu> popup; // null for a plain key

    bool visible() const { return !label.empty(); }
    bool opensPopup() const { return popup != nullptr; }
};

} // namespace plat
