#pragma once

#include "Framework/ui/EventHandler.h"

// The streaming screen's own handler, which sees every event first: full
// screen on and off, focus moves, media end, and the break timer's activity.
class StreamingScreenHandler : public EventHandler {
public:
    static constexpr long kSoftKey1 = 112;
    static constexpr long kSoftKey2 = 113;

    bool registerEvents() override { return true; }
    bool handleEvent(Event* event) override;
};
