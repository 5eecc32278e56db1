/*
 * Sets the Layout base up with 320 and 250 and overrides its three steps.
 */
#pragma once

#include "Framework/ui/Layout.h"

class HelpScreen320x320Layout : public Layout {
public:
    HelpScreen320x320Layout() : Layout(320, 250) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
