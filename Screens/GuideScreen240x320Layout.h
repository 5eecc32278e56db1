/*
 * Sizes the portrait guide layout at 240 by 268, like its view.
 */
#pragma once

#include "Framework/ui/Layout.h"

class GuideScreen240x320Layout : public Layout {
public:
    GuideScreen240x320Layout() : Layout(240, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
