/*
 * Fixes the size at 320 x 250; isLargeVariant compares against this height, so both must change
 * together.
 */
#pragma once

#include "Screens/StreamingScreenLayout.h"

class StreamingScreen320x320Layout : public StreamingScreenLayout {
public:
    StreamingScreen320x320Layout() : StreamingScreenLayout(320, 250) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
