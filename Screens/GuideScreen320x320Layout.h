/*
 * Sizes the layout at 320 by 268, taller than its 250-row view.
 */
#pragma once

#include "Framework/ui/Layout.h"

class GuideScreen320x320Layout : public Layout {
public:
    GuideScreen320x320Layout() : Layout(320, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
