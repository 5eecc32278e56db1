/*
 * Sets the shared menu layout up with 320 and 250; switching is inherited.
 */
#pragma once

#include "Screens/MainMenuScreenLayout.h"

class MainMenuScreen320x320Layout : public MainMenuScreenLayout {
public:
    MainMenuScreen320x320Layout() : MainMenuScreenLayout(320, 250) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
