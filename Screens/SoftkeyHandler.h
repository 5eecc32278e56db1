#pragma once

#include "Framework/ui/EventHandler.h"

// Turns the menu commands of a screen's soft-key bar into the bar's item
// actions, and records each command in the usage log. Bound to a Softkey
// control, which owns it.
class SoftkeyHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;
};
