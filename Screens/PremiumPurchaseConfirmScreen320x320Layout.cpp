/*
 * Holds the 320-wide, 248-high confirmation table for the shared base.
 */
#include "Screens/PremiumPurchaseConfirmScreen320x320Layout.h"

namespace {
// The shared text and scroller box starts at 10 and reaches the right edge, 10 + 310 = 320.
const PremiumPurchaseConfirmScreenLayout::Parts kParts{"PPC Titlebar BS", ImageType::premiumTitleBarLandscape, "PPC Footer BS", ImageType::helpFooterLandscape, 229, "Confirmation Text BS", "Scrollable BS", {10, 50, 310, 94}};
}

bool PremiumPurchaseConfirmScreen320x320Layout::create() { return build(kParts); }

long PremiumPurchaseConfirmScreen320x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }
