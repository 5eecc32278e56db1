/*
 * Holds the 240-wide, 188-high confirmation table for the shared base.
 */
#include "Screens/PremiumPurchaseConfirmScreen240x240Layout.h"

namespace {
// Text and scroller share one box; 8 + 224 = 232 leaves 8 pixels on the right.
const PremiumPurchaseConfirmScreenLayout::Parts kParts{"PPCTitleSquare240", ImageType::premiumTitleBarPortrait, "PPCFooter240", ImageType::helpFooterPortrait, 172, "PPCTextSquare240", "PPCScrollSquare240", {8, 40, 224, 120}};
}

bool PremiumPurchaseConfirmScreen240x240Layout::create() { return build(kParts); }

long PremiumPurchaseConfirmScreen240x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }
