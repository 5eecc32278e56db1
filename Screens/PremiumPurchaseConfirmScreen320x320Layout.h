/*
 * Gives the shared confirmation layout its 320 and 248 size and forwards build and draw.
 */
#pragma once

#include "Screens/PremiumPurchaseConfirmScreenLayout.h"

class PremiumPurchaseConfirmScreen320x320Layout : public PremiumPurchaseConfirmScreenLayout {
public:
    PremiumPurchaseConfirmScreen320x320Layout() : PremiumPurchaseConfirmScreenLayout(320, 248) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
