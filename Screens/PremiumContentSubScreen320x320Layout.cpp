#include "Screens/PremiumContentSubScreen320x320Layout.h"

namespace {
// The status texts take three lines at this width: the status box is three lines high.
const PremiumContentSubScreenLayout::Parts kParts{"PC Titlebar BS", ImageType::premiumTitleBarLandscape, "PC Footer BS", ImageType::helpFooterLandscape, 229, "Subscriptions textBox BS", {10, 40, 310, 50}, "Subscriptions BS", {0, 105, 320, 155}, "progress BS", {0, 238, 320, 10}, 8, true, false, 0, 0};
}

bool PremiumContentSubScreen320x320Layout::create() { return build(kParts); }

long PremiumContentSubScreen320x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumContentSubScreen320x320Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
