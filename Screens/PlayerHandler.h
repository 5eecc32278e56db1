#pragma once

#include "Framework/ui/EventHandler.h"

// The player's own handler: a measured bit rate and the stop request. Nothing
// in the running system posts either, so it acts only when told to.
class PlayerHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;
};
