/*
 * Splash layout whose height, 268, is its bar's bottom edge (258 + 10).
 */
#pragma once

#include "Framework/ui/Layout.h"

class SplashScreen240x320Layout : public Layout {
public:
    SplashScreen240x320Layout() : Layout(240, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
