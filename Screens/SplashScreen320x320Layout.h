/*
 * Splash layout whose height, 250, is its bar's bottom edge (240 + 10).
 */
#pragma once

#include "Framework/ui/Layout.h"

class SplashScreen320x320Layout : public Layout {
public:
    SplashScreen320x320Layout() : Layout(320, 250) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
