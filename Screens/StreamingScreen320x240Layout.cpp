/*
 * Feeds the shared build and draw steps from one constant table, choosing the drawing offsets by
 * full-screen state.
 */
#include "Screens/StreamingScreen320x240Layout.h"

#include "Framework/base/Utils.h"
#include "Screens/StreamingScreen.h"

namespace {
const StreamingScreenLayout::Parts kParts{"guideViewLanscapeMini L", {0, 0, 320, 88}, "Activity Zone L", {0, 98, 320, 88}, "WMP240x180_L", {0, 0, 320, 240}, false, 1};
}

bool StreamingScreen320x240Layout::create() { return build(kParts); }

long StreamingScreen320x240Layout::render(DrawContext* dc, unsigned long bits)
{
    // Asked again on each frame: normally the 240-high video is centred in 188, (188 - 240) / 2 =
    // -26.
    const bool full = Utils::isFullscreen();
    return draw(kParts, dc, bits, 0, full ? 0 : -26, 0, full ? 152 : 98, StreamingScreen::kBreakWarningTwoLines);
}

void StreamingScreen320x240Layout::layoutSwitch(bool activate, bool exiting) { switchLayout(activate, exiting); }
