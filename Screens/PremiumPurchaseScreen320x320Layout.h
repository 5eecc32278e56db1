/*
 * Fixes this leaf's size at 320 by 248 and leaves everything else to the shared purchase layout.
 */
#pragma once

#include "Screens/PremiumPurchaseScreenLayout.h"

class PremiumPurchaseScreen320x320Layout : public PremiumPurchaseScreenLayout {
public:
    PremiumPurchaseScreen320x320Layout() : PremiumPurchaseScreenLayout(320, 248) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
