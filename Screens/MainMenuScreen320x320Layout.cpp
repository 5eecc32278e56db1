/*
 * Pairs its own background with the landscape highlight picture.
 */
#include "Screens/MainMenuScreen320x320Layout.h"

namespace {
// The scroll band runs from 24 to 229 (24 + 205).
const MainMenuScreenLayout::Parts kParts{"Menu Bg S320", ImageType::mainMenuBackgroundSq320, "MenuListBoxSquare320", ImageType::mainMenuFocusLandscape, 24, 205, "WaitingTextBoxSquare320", 5, 35, 320, 22};
}

bool MainMenuScreen320x320Layout::create() { return build(kParts); }

long MainMenuScreen320x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }
