/*
 * Holds one table of names and places for the 240-wide, 188-high unsubscribe page. Building and
 * drawing both read it, so draw asks for controls by the same names build gave them.
 */
#include "Screens/PremiumPurchaseUnsubScreen240x240Layout.h"

namespace {
// The progress bar ends at 178 + 10 = 188, the height given to the base constructor.
const PremiumPurchaseUnsubScreenLayout::Parts kParts{"PPUTitleSquare240", ImageType::premiumTitleBarPortrait, "PPUFooter240", ImageType::helpFooterPortrait, 172, "PPUTextSquare240", {8, 40, 224, 102}, "PPUBUnsubSquare240", 23, 134, "PPUUnsubTSquare240", {73, 136, 100, 20}, "PPUProgressSquare240", {0, 178, 240, 10}, false};
}

bool PremiumPurchaseUnsubScreen240x240Layout::create() { return build(kParts); }

long PremiumPurchaseUnsubScreen240x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumPurchaseUnsubScreen240x240Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
