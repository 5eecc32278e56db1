/*
 * Gives the shared unsubscribe page a 320 by 248 area; its overrides only pass their arguments on
 * to the base class.
 */
#pragma once

#include "Screens/PremiumPurchaseUnsubScreenLayout.h"

class PremiumPurchaseUnsubScreen320x320Layout : public PremiumPurchaseUnsubScreenLayout {
public:
    PremiumPurchaseUnsubScreen320x320Layout() : PremiumPurchaseUnsubScreenLayout(320, 248) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
