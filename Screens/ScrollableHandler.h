#pragma once

#include "Framework/ui/EventHandler.h"

// Scrolls a Scrollable with the arrow keys, in the directions it allows.
class ScrollableHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;
};
