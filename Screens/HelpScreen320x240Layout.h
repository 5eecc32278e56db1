/*
 * Hands 320 and 188 to the Layout base and overrides its three layout steps.
 */
#pragma once

#include "Framework/ui/Layout.h"

class HelpScreen320x240Layout : public Layout {
public:
    HelpScreen320x240Layout() : Layout(320, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
