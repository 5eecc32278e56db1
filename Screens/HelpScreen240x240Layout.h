/*
 * Passes 240 and 188 to the Layout base and overrides creation, drawing and switching.
 */
#pragma once

#include "Framework/ui/Layout.h"

class HelpScreen240x240Layout : public Layout {
public:
    HelpScreen240x240Layout() : Layout(240, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
