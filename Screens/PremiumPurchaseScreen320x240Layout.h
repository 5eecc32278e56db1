/*
 * Fixes this leaf's size at 320 by 188, while the base class does the work behind each override.
 */
#pragma once

#include "Screens/PremiumPurchaseScreenLayout.h"

class PremiumPurchaseScreen320x240Layout : public PremiumPurchaseScreenLayout {
public:
    PremiumPurchaseScreen320x240Layout() : PremiumPurchaseScreenLayout(320, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
