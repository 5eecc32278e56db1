#pragma once

#include "Framework/ui/EventHandler.h"

// A screen's own handler that moves the focus along the tab order with the
// left and right keys (a diagnostic aid).
class TestScreenHandler : public EventHandler {
public:
    bool registerEvents() override { return true; }
    bool handleEvent(Event* event) override;
};
