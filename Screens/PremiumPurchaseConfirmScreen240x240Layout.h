/*
 * Gives the shared confirmation layout its 240 and 188 size and forwards build and draw.
 */
#pragma once

#include "Screens/PremiumPurchaseConfirmScreenLayout.h"

class PremiumPurchaseConfirmScreen240x240Layout : public PremiumPurchaseConfirmScreenLayout {
public:
    PremiumPurchaseConfirmScreen240x240Layout() : PremiumPurchaseConfirmScreenLayout(240, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
