/*
 * Passes its constant table to the shared build and draw steps, with the same offsets in and out
 * of full screen.
 */
#include "Screens/StreamingScreen320x320Layout.h"

#include "Screens/StreamingScreen.h"

namespace {
const StreamingScreenLayout::Parts kParts{"guideViewLanscapeMini BS", {0, 0, 320, 88}, "Activity Zone BS", {0, 163, 320, 88}, "WMP320x240_BS", {0, 5, 320, 240}, false, 2};
}

bool StreamingScreen320x320Layout::create() { return build(kParts); }

long StreamingScreen320x320Layout::render(DrawContext* dc, unsigned long bits)
{
    // The 240-high video is centred in 250: (250 - 240) / 2 = 5.
    return draw(kParts, dc, bits, 0, 5, 0, 163, StreamingScreen::kBreakWarningTwoLines);
}

void StreamingScreen320x320Layout::layoutSwitch(bool activate, bool exiting) { switchLayout(activate, exiting); }
