/*
 * Holds the control names, pictures and boxes of the 240-wide, 188-high subscriptions list and
 * passes them to the shared base, which builds, draws and clears.
 */
#include "Screens/PremiumContentSubScreen240x240Layout.h"

namespace {
// The status box ends at 33 + 60 = 93, above the list at 95; the list ends at 95 + 82 = 177, above
// the progress bar at 178.
const PremiumContentSubScreenLayout::Parts kParts{"ZURTitleSquare240", ImageType::premiumTitleBarPortrait, "ZURFooter240", ImageType::helpFooterPortrait, 172, "PCSubTextSquare240", {3, 33, 234, 60}, "PCSubListSquare240", {0, 95, 180, 82}, "PCProgressSquare240", {0, 178, 240, 10}, 3, false, true, 55, 115};
}

bool PremiumContentSubScreen240x240Layout::create() { return build(kParts); }

long PremiumContentSubScreen240x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumContentSubScreen240x240Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
