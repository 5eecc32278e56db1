/*
 * Sizes the landscape guide layout at 320 by 188, like its view.
 */
#pragma once

#include "Framework/ui/Layout.h"

class GuideScreen320x240Layout : public Layout {
public:
    GuideScreen320x240Layout() : Layout(320, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
};
