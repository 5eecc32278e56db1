/*
 * Fixes this leaf's size at 240 by 188 and declares the overrides that forward to the shared base.
 */
#pragma once

#include "Screens/PremiumPurchaseScreenLayout.h"

class PremiumPurchaseScreen240x240Layout : public PremiumPurchaseScreenLayout {
public:
    PremiumPurchaseScreen240x240Layout() : PremiumPurchaseScreenLayout(240, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
