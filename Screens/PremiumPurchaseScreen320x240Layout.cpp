#include "Screens/PremiumPurchaseScreen320x240Layout.h"

namespace {
const PremiumPurchaseScreenLayout::Parts kParts{"PP Titlebar L", ImageType::premiumTitleBarLandscape, "PP Footer L", ImageType::helpFooterLandscape, 168, "Description Text L", "Scrollable L", {8, 38, 304, 94}, "Preview Button L", 0, 138, "Subscribe Button L", 168, 138, "Preview Text L", {50, 140, 50, 20}, "Subscribe Text L", {210, 140, 70, 20}, "progressLandscape", {0, 178, 320, 10}, true};
}

bool PremiumPurchaseScreen320x240Layout::create() { return build(kParts); }

long PremiumPurchaseScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumPurchaseScreen320x240Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
