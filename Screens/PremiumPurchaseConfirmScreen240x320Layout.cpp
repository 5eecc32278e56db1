/*
 * Holds the 240-wide, 268-high confirmation table for the shared base.
 */
#include "Screens/PremiumPurchaseConfirmScreen240x320Layout.h"

namespace {
// The shared text and scroller box runs from 40 to 40 + 182 = 222.
const PremiumPurchaseConfirmScreenLayout::Parts kParts{"PPC Titlebar P", ImageType::premiumTitleBarPortrait, "PPC Footer P", ImageType::helpFooterPortrait, 252, "Confirmation Text P", "Scrollable P", {8, 40, 224, 182}};
}

bool PremiumPurchaseConfirmScreen240x320Layout::create() { return build(kParts); }

long PremiumPurchaseConfirmScreen240x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }
