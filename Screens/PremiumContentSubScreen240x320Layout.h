/*
 * Gives the shared subscriptions list its 240 and 268 size; the overrides forward to the base with
 * this size's table.
 */
#pragma once

#include "Screens/PremiumContentSubScreenLayout.h"

class PremiumContentSubScreen240x320Layout : public PremiumContentSubScreenLayout {
public:
    PremiumContentSubScreen240x320Layout() : PremiumContentSubScreenLayout(240, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
