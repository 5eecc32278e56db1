#pragma once

#include "Framework/events/KivoEvent.h"

#include <cstdint>

using CallbackFunction = void (*)(void*);

// One piece of deferred work: a function with its argument, or an event to
// post when `function` is null.
struct CallbackEvent {
    CallbackFunction function = nullptr;
    void* data = nullptr; // not owned
    KivoEvent event = static_cast<KivoEvent>(0);
    std::uint32_t timerId = 0; // slot + 1 while a timer runs for it
};
