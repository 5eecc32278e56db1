/*
 * Supplies one constant table of names, pictures and numbers, and forwards the layout's three
 * overrides to it.
 */
#include "Screens/HelpScreen240x320Layout.h"

#include "Screens/HelpLayoutParts.h"

namespace {
// Order matters, as each value is matched by its place in the list.
const HelpLayoutParts kParts{"HelpTitleSquarePortrait", ImageType::helpTitleBarPortrait, "HelpFooterPortrait", ImageType::helpFooterPortrait, 252,
                             "HelpTextPortrait", "ScrollablePortrait", 8, 40, 224, 182,
                             "ButtonPortrait", ImageType::helpButtonFocusPortrait, 23, 226, "ButtonTextPortrait", 45, 231};
}

bool HelpScreen240x320Layout::create() { return kParts.create(*this); }

// The shared code's result goes back unchanged.
long HelpScreen240x320Layout::render(DrawContext* dc, unsigned long bits) { return kParts.render(*this, dc, bits); }

void HelpScreen240x320Layout::layoutSwitch(bool activate, bool) { kParts.layoutSwitch(*this, activate); }
