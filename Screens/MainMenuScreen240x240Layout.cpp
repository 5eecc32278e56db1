/*
 * Feeds the shared menu layout this size's names and places.
 */
#include "Screens/MainMenuScreen240x240Layout.h"

namespace {
// The scroll band runs from 25 to 170 (25 + 145).
const MainMenuScreenLayout::Parts kParts{"Menu Bg S", ImageType::mainMenuBackgroundSquare, "MenuListBoxSquare240", ImageType::mainMenuFocusPortrait, 25, 145, "WaitingTextBoxSquare240", 5, 35, 240, 22};
}

bool MainMenuScreen240x240Layout::create() { return build(kParts); }

long MainMenuScreen240x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }
