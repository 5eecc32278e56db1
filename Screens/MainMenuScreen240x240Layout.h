/*
 * Passes 240 and 188 to the shared menu layout and overrides two steps.
 */
#pragma once

#include "Screens/MainMenuScreenLayout.h"

class MainMenuScreen240x240Layout : public MainMenuScreenLayout {
public:
    MainMenuScreen240x240Layout() : MainMenuScreenLayout(240, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
