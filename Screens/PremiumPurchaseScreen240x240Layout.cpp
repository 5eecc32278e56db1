/*
 * Places the purchase offer in a 240 by 188 area. create and render must pass the same kParts,
 * because draw finds the controls by the names build gave them. The progress bar ends flush with
 * the bottom: 178 + 10 = 188.
 */
#include "Screens/PremiumPurchaseScreen240x240Layout.h"

namespace {
// "Preview" in bold 14 is 54 pixels wide: its label is 60 wide, about the same centre.
const PremiumPurchaseScreenLayout::Parts kParts{"PPTitleSquare240", ImageType::premiumTitleBarPortrait, "PPFooter240", ImageType::helpFooterPortrait, 172, "PPDescTextSquare240", "PPScrollSquare240", {8, 40, 224, 105}, "PPBPreviewSquare240", 5, 134, "PPBSubSquare240", 121, 134, "PPPreviewTSquare240", {30, 135, 60, 20}, "PPSubTSquare240", {145, 135, 70, 20}, "PPProgressSquare240", {0, 178, 240, 10}, false};
}

bool PremiumPurchaseScreen240x240Layout::create() { return build(kParts); }

long PremiumPurchaseScreen240x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumPurchaseScreen240x240Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
