/*
 * Supplies the table for the 320 by 248 unsubscribe page; the base class does the building,
 * drawing and switching from it.
 */
#include "Screens/PremiumPurchaseUnsubScreen320x320Layout.h"

namespace {
// Title, footer and button use the landscape pictures here too, as the page is 320 wide. The
// progress bar ends at 238 + 10 = 248, the layout's height.
const PremiumPurchaseUnsubScreenLayout::Parts kParts{"PPU Titlebar BS", ImageType::premiumTitleBarLandscape, "PPU Footer BS", ImageType::helpFooterLandscape, 229, "Subscriptions textBox BS", {10, 50, 310, 94}, "Unsubscribe Button BS", 30, 188, "Unsubscribe Text BS", {110, 190, 100, 20}, "Progress Bar BS", {0, 238, 320, 10}, true};
}

bool PremiumPurchaseUnsubScreen320x320Layout::create() { return build(kParts); }

long PremiumPurchaseUnsubScreen320x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumPurchaseUnsubScreen320x320Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
