#include "Screens/PremiumContentSubScreen240x320Layout.h"

namespace {
// The status box keeps 3 pixels clear of both edges, so its lines end inside the screen.
const PremiumContentSubScreenLayout::Parts kParts{"PC Titlebar P", ImageType::premiumTitleBarPortrait, "PC Footer P", ImageType::helpFooterPortrait, 252, "Subscriptions textBox P", {3, 33, 234, 50}, "Subscriptions P", {0, 95, 240, 155}, "progressPortrait", {0, 258, 240, 10}, 3, false, true, 95, 155};
}

bool PremiumContentSubScreen240x320Layout::create() { return build(kParts); }

long PremiumContentSubScreen240x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumContentSubScreen240x320Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
