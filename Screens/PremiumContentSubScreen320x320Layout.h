/*
 * Gives the shared subscriptions list its 320 and 248 size; the overrides forward to the base with
 * this size's table.
 */
#pragma once

#include "Screens/PremiumContentSubScreenLayout.h"

class PremiumContentSubScreen320x320Layout : public PremiumContentSubScreenLayout {
public:
    PremiumContentSubScreen320x320Layout() : PremiumContentSubScreenLayout(320, 248) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
