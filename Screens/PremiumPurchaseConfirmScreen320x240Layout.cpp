/*
 * Holds the 320-wide, 188-high confirmation table for the shared base.
 */
#include "Screens/PremiumPurchaseConfirmScreen320x240Layout.h"

namespace {
// The shared text and scroller box ends at 8 + 304 = 312, 8 pixels from the right.
const PremiumPurchaseConfirmScreenLayout::Parts kParts{"PPC Titlebar L", ImageType::premiumTitleBarLandscape, "PPC Footer L", ImageType::helpFooterLandscape, 168, "Confirmation Text L", "Scrollable L", {8, 38, 304, 94}};
}

bool PremiumPurchaseConfirmScreen320x240Layout::create() { return build(kParts); }

long PremiumPurchaseConfirmScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }
