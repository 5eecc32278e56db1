#include "Screens/StreamingScreen240x320Layout.h"

#include "Screens/StreamingScreen.h"

namespace {
const StreamingScreenLayout::Parts kParts{"guideViewPortraitMini", {0, 0, 240, 88}, "Activity Zone P", {0, 179, 240, 90}, "WMP240x180_P", {0, 0, 320, 240}, true, 0};
}

bool StreamingScreen240x320Layout::create() { return build(kParts); }

long StreamingScreen240x320Layout::render(DrawContext* dc, unsigned long bits)
{
    // The 320 x 240 video window shows its centre 240 x 180 at the top of the layout.
    return draw(kParts, dc, bits, -40, -30, 0, 179, StreamingScreen::kBreakWarning);
}

void StreamingScreen240x320Layout::layoutSwitch(bool activate, bool exiting) { switchLayout(activate, exiting); }
