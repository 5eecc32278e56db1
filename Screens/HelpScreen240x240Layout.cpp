/*
 * Binds this layout to the shared help parts, which build, draw and switch it from one constant
 * table.
 */
#include "Screens/HelpScreen240x240Layout.h"

#include "Screens/HelpLayoutParts.h"

namespace {
// The values bind by position, so two names or two numbers swapped would still compile. The
// pictures are the portrait ones.
const HelpLayoutParts kParts{"HelpTitleSquare240", ImageType::helpTitleBarPortrait, "HelpFooter240", ImageType::helpFooterPortrait, 172,
                             "HelpTextSquare240", "ScrollableSquare240", 8, 34, 224, 105,
                             "ButtonSquare240", ImageType::helpButtonFocusPortrait, 23, 144, "ButtonTextSquare240", 45, 149};
}

bool HelpScreen240x240Layout::create() { return kParts.create(*this); }

long HelpScreen240x240Layout::render(DrawContext* dc, unsigned long bits) { return kParts.render(*this, dc, bits); }

void HelpScreen240x240Layout::layoutSwitch(bool activate, bool) { kParts.layoutSwitch(*this, activate); }
