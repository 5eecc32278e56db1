/*
 * Splash layout whose height, 188, is its bar's bottom edge (178 + 10).
 */
#pragma once

#include "Framework/ui/Layout.h"

class SplashScreen320x240Layout : public Layout {
public:
    SplashScreen320x240Layout() : Layout(320, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
