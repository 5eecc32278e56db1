#pragma once

#include "Framework/ui/EventHandler.h"

// One per streaming layout: volume on left and right while the strip is
// idle, leaving full screen, stopping for a call and playing again after it,
// and stopping while the application is in the background unless streaming
// in the background is allowed.
class StreamingScreenLayoutHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;
};
