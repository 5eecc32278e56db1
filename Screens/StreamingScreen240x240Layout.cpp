/*
 * Passes one fixed set of names and rectangles to the shared build and draw steps; the video is
 * drawn at y 4 and the strip at y 99, over its lower half.
 */
#include "Screens/StreamingScreen240x240Layout.h"

#include "Screens/StreamingScreen.h"

namespace {
const StreamingScreenLayout::Parts kParts{"GuideViewSquare240Mini", {0, 0, 240, 88}, "ActivityZoneSquare240", {0, 98, 240, 90}, "WMP240x180_S", {0, 4, 240, 180}, false, 0};
}

bool StreamingScreen240x240Layout::create() { return build(kParts); }

long StreamingScreen240x240Layout::render(DrawContext* dc, unsigned long bits)
{
    return draw(kParts, dc, bits, 0, 4, 0, 99, StreamingScreen::kBreakWarning);
}

void StreamingScreen240x240Layout::layoutSwitch(bool activate, bool exiting) { switchLayout(activate, exiting); }
