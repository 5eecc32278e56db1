/*
 * Gives the shared unsubscribe page a 320 by 188 area, leaving building, drawing and focus to the
 * base class.
 */
#pragma once

#include "Screens/PremiumPurchaseUnsubScreenLayout.h"

class PremiumPurchaseUnsubScreen320x240Layout : public PremiumPurchaseUnsubScreenLayout {
public:
    PremiumPurchaseUnsubScreen320x240Layout() : PremiumPurchaseUnsubScreenLayout(320, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
