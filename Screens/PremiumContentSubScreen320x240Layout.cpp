#include "Screens/PremiumContentSubScreen320x240Layout.h"

namespace {
// The status texts take three lines at this width: the status box is three lines
// high and ends inside the screen. The list's rows start below it (its up arrow,
// shown only once scrolled, sits beside the short last line) and end at the footer.
const PremiumContentSubScreenLayout::Parts kParts{"PC Titlebar L", ImageType::premiumTitleBarLandscape, "PC Footer L", ImageType::helpFooterLandscape, 168, "Subscriptions TextBox L", {3, 35, 314, 48}, "Subscriptions L", {0, 76, 320, 92}, "progressLandscape", {0, 178, 320, 10}, 3, true, true, 76, 92};
}

bool PremiumContentSubScreen320x240Layout::create() { return build(kParts); }

long PremiumContentSubScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void PremiumContentSubScreen320x240Layout::layoutSwitch(bool activate, bool exiting) { switchTo(activate, exiting); }
