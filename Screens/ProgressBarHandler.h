#pragma once

#include "Framework/ui/EventHandler.h"

// Moves a ProgressBar to the percentage carried by progress events.
class ProgressBarHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;
};
