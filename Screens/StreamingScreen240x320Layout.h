/*
 * Fixes the layout size at 240 x 268, the height that leaves room for the always-shown strip.
 */
#pragma once

#include "Screens/StreamingScreenLayout.h"

class StreamingScreen240x320Layout : public StreamingScreenLayout {
public:
    StreamingScreen240x320Layout() : StreamingScreenLayout(240, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
