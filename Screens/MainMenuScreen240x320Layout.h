/*
 * Gives the shared menu layout 240 and 268; switching is inherited unchanged.
 */
#pragma once

#include "Screens/MainMenuScreenLayout.h"

class MainMenuScreen240x320Layout : public MainMenuScreenLayout {
public:
    MainMenuScreen240x320Layout() : MainMenuScreenLayout(240, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
