#pragma once

#include "Framework/ui/EventHandler.h"

// Shows the button's name in an alert when it is activated (a diagnostic aid).
class InteractiveButtonHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;
};
