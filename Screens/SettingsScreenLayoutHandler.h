#pragma once

#include "Framework/ui/EventHandler.h"

// Bound to a settings layout: up and down move the focused option, a tap on
// a box makes it the focused one (the box's own handler toggles it).
class SettingsScreenLayoutHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;
};
