#pragma once

#include "Framework/ui/ButtonAction.h"
#include "Framework/ui/EventHandler.h"

#include <cstdint>

// Activates a Button on a tap inside it or on the select key while it has
// the focus, then runs its action. p1 and p2 are pointer-sized: a channel, an
// event number, or a function and its data.
class ButtonHandler : public EventHandler {
public:
    ButtonHandler() = default;
    ButtonHandler(ButtonAction action, std::intptr_t p1, std::intptr_t p2 = 0) : action(action), p1(p1), p2(p2) {}

    bool registerEvents() override;
    bool handleEvent(Event* event) override;

private:
    ButtonAction action = ButtonAction::None;
    std::intptr_t p1 = 0;
    std::intptr_t p2 = 0;
};
