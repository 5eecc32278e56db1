/*
 * Fixes the layout size at 240 x 188; create, render and layoutSwitch override what the framework
 * calls.
 */
#pragma once

#include "Screens/StreamingScreenLayout.h"

class StreamingScreen240x240Layout : public StreamingScreenLayout {
public:
    StreamingScreen240x240Layout() : StreamingScreenLayout(240, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
