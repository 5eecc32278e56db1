/*
 * Sizes the shared unsubscribe page to 240 by 268 and routes the three layout overrides to the
 * base class's protected methods.
 */
#pragma once

#include "Screens/PremiumPurchaseUnsubScreenLayout.h"

class PremiumPurchaseUnsubScreen240x320Layout : public PremiumPurchaseUnsubScreenLayout {
public:
    PremiumPurchaseUnsubScreen240x320Layout() : PremiumPurchaseUnsubScreenLayout(240, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
