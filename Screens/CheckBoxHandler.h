#pragma once

#include "Framework/ui/CheckBoxAction.h"
#include "Framework/ui/EventHandler.h"

#include <cstdint>

// Toggles a CheckBox on a tap inside it or on the select key while it has the
// focus; registered to see taps even when another control took them.
class CheckBoxHandler : public EventHandler {
public:
    CheckBoxHandler() = default;
    CheckBoxHandler(CheckBoxAction action, std::intptr_t p1, std::intptr_t p2 = 0) : action(action), p1(p1), p2(p2) {}

    bool registerEvents() override;
    bool handleEvent(Event* event) override;

private:
    CheckBoxAction action = CheckBoxAction::None;
    std::intptr_t p1 = 0;
    std::intptr_t p2 = 0;
};
