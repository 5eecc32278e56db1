/*
 * Gives the shared confirmation layout its 240 and 268 size and forwards build and draw.
 */
#pragma once

#include "Screens/PremiumPurchaseConfirmScreenLayout.h"

class PremiumPurchaseConfirmScreen240x320Layout : public PremiumPurchaseConfirmScreenLayout {
public:
    PremiumPurchaseConfirmScreen240x320Layout() : PremiumPurchaseConfirmScreenLayout(240, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
