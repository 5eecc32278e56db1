#pragma once

#include "Framework/ui/Layout.h"
#include "skins/ImageType.h"

#include <array>

// The look of one guide layout: the view's rectangle and the numbers handed
// to its setters, in the order the setters are called.
struct GuideScreenLayoutParts {
    const char* name;
    int width, height; // the view
    int columns, rows;
    int rowX, rowY, rowWidth, rowHeight;
    int headerY, headerHeight;
    int breadcrumbY, breadcrumbHeight;
    int channelWidth;
    int iconWidth, iconHeight;
    std::array<int, 6> iconOffsets;
    int descriptionWidth, descriptionHeight, descriptionY;
    // left, left alpha, right, right alpha, top, top alpha, bottom, bottom alpha
    std::array<ImageType, 8> frame;
    std::array<int, 4> leftArrow, rightArrow, upArrow, downArrow;
};

namespace GuideScreenLayoutBuild {
// Makes the layout's view with its handler in the owning container and sets
// it up; false without container or view.
bool build(Layout& layout, const GuideScreenLayoutParts& parts);
// Draws the view: its next-frame delay, -1 on error.
long draw(Layout& layout, const GuideScreenLayoutParts& parts, DrawContext* dc, unsigned long bits);
} // namespace GuideScreenLayoutBuild
