#pragma once

#include "Framework/ui/EventHandler.h"

// The now-playing strip's handler: up, down and taps open the mini guide or
// keep it alive, left and right keep it alive, and buffering progress
// reaches the bar.
class ActivityZoneHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;
};
