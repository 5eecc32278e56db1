#include "Screens/PremiumContentSubScreen320x240Layout.h"

namespace {
const PremiumContentSubScreenLayout::Parts kParts{"PC Titlebar L", ImageType::premiumTitleBarLandscape, "PC Footer L", ImageType::helpFooterLandscape, 168, "Subscriptions TextBox L", {3, 35, 320, 35}, "Subscriptions L", {0, 65, 320, 100}, "progressLandscape", {0, 178, 320, 10}, 3, true, true, 65, 100};
}

bool PremiumContentSubScreen320x240Layout::create() { return build(kParts); }

long PremiumContentSubScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumContentSubScreen320x240Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
