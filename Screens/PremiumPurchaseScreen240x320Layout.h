/*
 * Fixes this leaf's size at 240 by 268; building, drawing and switching are left to the base.
 */
#pragma once

#include "Screens/PremiumPurchaseScreenLayout.h"

class PremiumPurchaseScreen240x320Layout : public PremiumPurchaseScreenLayout {
public:
    PremiumPurchaseScreen240x320Layout() : PremiumPurchaseScreenLayout(240, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
