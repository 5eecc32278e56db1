/*
 * Describes the unsubscribe page for a 240 by 268 area as one constant table, which goes to the
 * base class unchanged for both building and drawing.
 */
#include "Screens/PremiumPurchaseUnsubScreen240x320Layout.h"

namespace {
// The label starts at y 202, two pixels below the button's top at 200, and is drawn after the
// button so that it stays visible.
const PremiumPurchaseUnsubScreenLayout::Parts kParts{"PPU Titlebar P", ImageType::premiumTitleBarPortrait, "PPU Footer P", ImageType::helpFooterPortrait, 252, "Subscriptions textBox P", {8, 40, 224, 182}, "Unsubscribe Button P", 20, 200, "Unsubscribe Text P", {70, 202, 100, 20}, "progressPortrait", {0, 258, 240, 10}, false};
}

bool PremiumPurchaseUnsubScreen240x320Layout::create() { return build(kParts); }

long PremiumPurchaseUnsubScreen240x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumPurchaseUnsubScreen240x320Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
