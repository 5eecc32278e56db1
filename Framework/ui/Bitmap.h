#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/Picture.h"
#include "skins/ImageType.h"

#include <cstdint>
#include <string>

namespace plat {
class DrawContext;
}

// One decoded picture that draws itself at a point. Alpha pictures keep
// their premultiplied pixels and are blended at every draw; the others were
// composited once over black when decoded and are copied, with or without
// the colour key.
class Bitmap {
public:
    // Draw-record tags: skin pictures and guide cells carry their image type,
    // icons kIconTagBase + their id.
    static constexpr plat::ImageTag kIconTagBase = 1 << 20;

    Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // 0 on success, -1 without a context or without pixels.
    long render(plat::DrawContext* dc, int x, int y);

    int getWidth() const { return width; }
    int getHeight() const { return height; }

    plat::Picture image; // premultiplied; every pixel opaque unless `alpha`
    plat::Color colorKey = 0;
    std::int32_t resourceKind = 0; // 1 for PNG pictures and icons, 0 for guide cells
    ImageType imageType = ImageType::icon;
    std::int32_t resourceId = 0;
    bool alpha = false;
    bool colorKeyed = false;
    int lastX = 0, lastY = 0; // where it was last drawn
    int width = 0, height = 0;
    std::string name;
    plat::ImageTag tag = plat::kNoImageTag;
};
