/*
 * Places the purchase offer in a 240 by 268 area, using the narrow button pictures. The names in
 * kParts tie build to draw, so both get the same table. The progress bar takes the last ten rows,
 * 258 to 268.
 */
#include "Screens/PremiumPurchaseScreen240x320Layout.h"

namespace {
// "Preview" in bold 14 is 54 pixels wide: its label is 60 wide, about the same centre.
const PremiumPurchaseScreenLayout::Parts kParts{"PP Titlebar P", ImageType::premiumTitleBarPortrait, "PP Footer P", ImageType::helpFooterPortrait, 252, "Description Text P", "Scrollable P", {8, 40, 224, 182}, "Preview Button P", 5, 214, "Subscribe Button P", 121, 214, "Preview Text P", {30, 215, 60, 20}, "Subscribe Text P", {145, 215, 70, 20}, "progressPortrait", {0, 258, 240, 10}, false};
}

bool PremiumPurchaseScreen240x320Layout::create() { return build(kParts); }

long PremiumPurchaseScreen240x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumPurchaseScreen240x320Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
