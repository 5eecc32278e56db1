/*
 * Runs the shared help parts with this layout's own names and numbers but the landscape pictures.
 */
#include "Screens/HelpScreen320x320Layout.h"

#include "Screens/HelpLayoutParts.h"

namespace {
// A change to a landscape picture used here also needs numbers that fit this table.
const HelpLayoutParts kParts{"HelpTitleSquareSquare320", ImageType::helpTitleBarLandscape, "HelpFooterSquare320", ImageType::helpFooterLandscape, 230,
                             "HelpTextSquare320", "ScrollableSquare320", 8, 38, 304, 160,
                             "ButtonSquare320", ImageType::helpButtonFocusLandscape, 29, 203, "ButtonTextSquare320", 84, 208};
}

bool HelpScreen320x320Layout::create() { return kParts.create(*this); }

long HelpScreen320x320Layout::render(DrawContext* dc, unsigned long bits) { return kParts.render(*this, dc, bits); }

// Only the activate flag is passed on; the second flag is ignored.
void HelpScreen320x320Layout::layoutSwitch(bool activate, bool) { kParts.layoutSwitch(*this, activate); }
