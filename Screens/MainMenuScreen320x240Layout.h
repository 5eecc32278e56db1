/*
 * Hands 320 and 188 to the shared menu layout, which does the work.
 */
#pragma once

#include "Screens/MainMenuScreenLayout.h"

class MainMenuScreen320x240Layout : public MainMenuScreenLayout {
public:
    MainMenuScreen320x240Layout() : MainMenuScreenLayout(320, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
