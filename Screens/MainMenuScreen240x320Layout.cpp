/*
 * Builds and draws the shared menu from one portrait table.
 */
#include "Screens/MainMenuScreen240x320Layout.h"

namespace {
// The scroll band runs from 28 to 251 (28 + 223).
const MainMenuScreenLayout::Parts kParts{"Menu Bg P", ImageType::mainMenuBackgroundPort, "MenuListBoxPortrait", ImageType::mainMenuFocusPortrait, 28, 223, "WaitingTextBoxPortrait", 5, 40, 240, 22};
}

bool MainMenuScreen240x320Layout::create() { return build(kParts); }

long MainMenuScreen240x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }
