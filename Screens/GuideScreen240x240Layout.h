/*
 * Sizes the square guide layout at 240 by 188, like its view.
 */
#pragma once

#include "Framework/ui/Layout.h"

class GuideScreen240x240Layout : public Layout {
public:
    GuideScreen240x240Layout() : Layout(240, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
