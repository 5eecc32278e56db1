/*
 * Gives the shared confirmation layout its 320 and 188 size and forwards build and draw.
 */
#pragma once

#include "Screens/PremiumPurchaseConfirmScreenLayout.h"

class PremiumPurchaseConfirmScreen320x240Layout : public PremiumPurchaseConfirmScreenLayout {
public:
    PremiumPurchaseConfirmScreen320x240Layout() : PremiumPurchaseConfirmScreenLayout(320, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
