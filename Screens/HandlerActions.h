#pragma once

#include <cstdint>

// The delayed call shared by the control handlers: `function` (a
// CallbackFunction carried in a pointer-sized value) runs with `data` 50 ms
// later from a screen-local timer slot, so a screen switch in between cancels it.
namespace HandlerActions {
constexpr unsigned kActionDelayMs = 50;
bool callLater(std::intptr_t function, std::intptr_t data);
} // namespace HandlerActions
