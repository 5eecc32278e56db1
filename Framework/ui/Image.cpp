/*
 * Draws a bitmap through one raw pointer, which the last setter called points at its shared or
 * owned holder. Either setter empties the other holder and takes the new bitmap's size; with null
 * the old size stays.
 */
#include "Framework/ui/Image.h"

Image::Image(std::shared_ptr<Bitmap> bitmapToShare)
{
    setSharedBitmap(std::move(bitmapToShare));
}

Image::~Image() = default;

long Image::render(DrawContext* dc, unsigned long)
{
    if (!bitmap)
        return -1;
    return bitmap->render(dc, x, y);
}

void Image::setSharedBitmap(std::shared_ptr<Bitmap> bitmapToShare)
{
    owned.reset();
    shared = std::move(bitmapToShare);
    bitmap = shared.get();
    sharedBitmap = true;
    if (bitmap)
        setDimensions(bitmap->width, bitmap->height);
}

void Image::setOwnedBitmap(std::unique_ptr<Bitmap> bitmapToOwn)
{
    shared.reset();
    owned = std::move(bitmapToOwn);
    bitmap = owned.get();
    sharedBitmap = false;
    if (bitmap)
        setDimensions(bitmap->width, bitmap->height);
}
