#pragma once

#include "Framework/events/CallbackEvent.h"
#include "Framework/events/KivoEvent.h"

#include <cstdint>
#include <string>

// One soft-key item: a plain key's action or a popup entry.
struct KivoMenuItemType {
    std::string label;
    std::int32_t position = 0;  // place on its side, in order of addition
    std::int32_t commandId = 0; // 510 + position on the left, 530 + position on the right
    std::uint32_t flags = 0;    // MenuItemFlag bits
    KivoEvent event = KivoEvent::None;
    CallbackFunction callback = nullptr;
    void* data = nullptr; // not owned: the callback's argument or the event's one argument
};
