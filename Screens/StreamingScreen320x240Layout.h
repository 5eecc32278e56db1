/*
 * Fixes the layout size at 320 x 188, which the offsets outside full screen are worked out from.
 */
#pragma once

#include "Screens/StreamingScreenLayout.h"

class StreamingScreen320x240Layout : public StreamingScreenLayout {
public:
    StreamingScreen320x240Layout() : StreamingScreenLayout(320, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
