/*
 * Draws the picture by blending or copying; alpha is tested first, so the colour key counts only
 * without it.
 */
#include "Framework/ui/Bitmap.h"

#include "platform/gfx/DrawContext.h"

long Bitmap::render(plat::DrawContext* dc, int x, int y)
{
    // Recorded before the checks, so a failed draw changes it too.
    lastX = x;
    lastY = y;
    if (!dc)
        return -1;
    if (image.empty())
        return -1;
    if (alpha) {
        dc->blend(image, x, y, tag);
        return 0;
    }
    const plat::Surface& pixels = image.pixels();
    const plat::Rect whole = plat::Rect::fromSize(0, 0, pixels.width(), pixels.height());
    if (colorKeyed)
        dc->copyKeyed(pixels, whole, x, y, colorKey, tag);
    else
        dc->copy(pixels, whole, x, y, tag);
    return 0;
}
