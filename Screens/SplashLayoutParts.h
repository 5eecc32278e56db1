#pragma once

#include "skins/ImageType.h"

class Layout;
namespace plat {
class DrawContext;
}

// What differs between the splash screen's orientations: the picture and
// the progress bar under it.
struct SplashLayoutParts {
    const char* imageName;
    ImageType image;
    const char* progressName;
    int progressX, progressY, progressWidth, progressHeight;

    bool create(Layout& layout) const;
    long render(Layout& layout, plat::DrawContext* dc, unsigned long bits) const;
};
