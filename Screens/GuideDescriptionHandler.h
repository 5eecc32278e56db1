#pragma once

#include "Framework/ui/EventHandler.h"

// Shows the description of the guide view an event names in its TextBox.
class GuideDescriptionHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;
};
