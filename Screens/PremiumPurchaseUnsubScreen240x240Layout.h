/*
 * Binds the shared unsubscribe page to a 240 by 188 area; create, render and layoutSwitch forward
 * to the base class.
 */
#pragma once

#include "Screens/PremiumPurchaseUnsubScreenLayout.h"

class PremiumPurchaseUnsubScreen240x240Layout : public PremiumPurchaseUnsubScreenLayout {
public:
    PremiumPurchaseUnsubScreen240x240Layout() : PremiumPurchaseUnsubScreenLayout(240, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
