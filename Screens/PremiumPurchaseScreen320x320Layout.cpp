/*
 * Places the purchase offer in a 320 by 248 area, with the landscape title, footer and button
 * pictures. The scroller ends at 50 + 94 = 144, well above the buttons at 188, and the progress
 * bar closes the area at 238 + 10 = 248.
 */
#include "Screens/PremiumPurchaseScreen320x320Layout.h"

namespace {
// "Preview" in bold 14 is 54 pixels wide: its label is 60 wide, about the same centre.
const PremiumPurchaseScreenLayout::Parts kParts{"PP Titlebar BS", ImageType::premiumTitleBarLandscape, "PP Footer BS", ImageType::helpFooterLandscape, 229, "Description Text BS", "Scrollable BS", {10, 50, 310, 94}, "Preview Button BS", 0, 188, "Subscribe Button BS", 168, 188, "Preview Text BS", {45, 190, 60, 20}, "Subscribe Text BS", {210, 190, 70, 20}, "progress BS", {0, 238, 320, 10}, true};
}

bool PremiumPurchaseScreen320x320Layout::create() { return build(kParts); }

long PremiumPurchaseScreen320x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumPurchaseScreen320x320Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
