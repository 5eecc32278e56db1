/*
 * Gives the Layout base 240 and 268 and declares the overrides the screen calls.
 */
#pragma once

#include "Framework/ui/Layout.h"

class HelpScreen240x320Layout : public Layout {
public:
    HelpScreen240x320Layout() : Layout(240, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
