/*
 * Supplies the 320 by 188 unsubscribe page's table to the base class, which finds the controls
 * again at draw time by the names listed here.
 */
#include "Screens/PremiumPurchaseUnsubScreen320x240Layout.h"

namespace {
// The final true selects the landscape button picture in build. The progress bar covers the full
// 320 width and ends at 178 + 10 = 188.
const PremiumPurchaseUnsubScreenLayout::Parts kParts{"PPU Titlebar L", ImageType::premiumTitleBarLandscape, "PPU Footer L", ImageType::helpFooterLandscape, 168, "Subscriptions textBox L", {8, 38, 304, 94}, "Unsubscribe Button L", 30, 138, "Unsubscribe Text L", {110, 140, 100, 20}, "Progress Bar L", {0, 178, 320, 10}, true};
}

bool PremiumPurchaseUnsubScreen320x240Layout::create() { return build(kParts); }

long PremiumPurchaseUnsubScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumPurchaseUnsubScreen320x240Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
