/*
 * Builds and draws the shared menu from one landscape table.
 */
#include "Screens/MainMenuScreen320x240Layout.h"

namespace {
// The scroll band runs from 24 to 169 (24 + 145).
const MainMenuScreenLayout::Parts kParts{"Menu Bg L", ImageType::mainMenuBackgroundLand, "MenuListBoxLandscape", ImageType::mainMenuFocusLandscape, 24, 145, "WaitingTextBoxLandscape", 5, 35, 320, 22};
}

bool MainMenuScreen320x240Layout::create() { return build(kParts); }

long MainMenuScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }
