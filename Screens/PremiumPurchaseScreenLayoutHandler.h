#pragma once

#include "Framework/ui/EventHandler.h"

// Bound to a purchase layout: left and right move the focus between the two
// buttons when there is a preview; the bought channel's detail (or its
// failure) opens the confirmation. Never consumes an event, so the buttons'
// own handlers still see select and tap.
class PremiumPurchaseScreenLayoutHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;
};
