/*
 * Forwards creation, drawing and switching to a shared help table filled with landscape pictures
 * and names.
 */
#include "Screens/HelpScreen320x240Layout.h"

#include "Screens/HelpLayoutParts.h"

namespace {
// The table is constant and is passed the layout on each call, so nothing about one instance may
// be kept in it.
const HelpLayoutParts kParts{"HelpTitleSquareLandscape", ImageType::helpTitleBarLandscape, "HelpFooterLandscape", ImageType::helpFooterLandscape, 168,
                             "HelpTextLandscape", "ScrollableLandscape", 8, 38, 304, 94,
                             "ButtonLandscape", ImageType::helpButtonFocusLandscape, 29, 138, "ButtonTextLandscape", 84, 143};
}

bool HelpScreen320x240Layout::create() { return kParts.create(*this); }

long HelpScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return kParts.render(*this, dc, bits); }

void HelpScreen320x240Layout::layoutSwitch(bool activate, bool) { kParts.layoutSwitch(*this, activate); }
