/*
 * Places the purchase offer in a 320 by 188 area, with wide set so that build picks the landscape
 * button pictures. The scroller is centred, 8 + 304 + 8 = 320, and ends at 38 + 94 = 132, above
 * the buttons at 138.
 */
#include "Screens/PremiumPurchaseScreen320x240Layout.h"

namespace {
// "Preview" in bold 14 is 54 pixels wide: its label is 60 wide, about the same centre.
const PremiumPurchaseScreenLayout::Parts kParts{"PP Titlebar L", ImageType::premiumTitleBarLandscape, "PP Footer L", ImageType::helpFooterLandscape, 168, "Description Text L", "Scrollable L", {8, 38, 304, 94}, "Preview Button L", 0, 138, "Subscribe Button L", 168, 138, "Preview Text L", {45, 140, 60, 20}, "Subscribe Text L", {210, 140, 70, 20}, "progressLandscape", {0, 178, 320, 10}, true};
}

bool PremiumPurchaseScreen320x240Layout::create() { return build(kParts); }

long PremiumPurchaseScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumPurchaseScreen320x240Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
