#pragma once

#include "Framework/ui/Bitmap.h"
#include "Framework/ui/Control.h"

#include <memory>

// A control that draws a Bitmap at its absolute position. Its kind stays 0.
// The bitmap is shared with the image manager's cache (the default) or the
// image's own; a shared bitmap stays alive while any image draws it.
class Image : public Control {
public:
    Image() = default;
    // A shared bitmap, the image sized like it.
    explicit Image(std::shared_ptr<Bitmap> shared);
    ~Image() override;

    // -1 without a bitmap.
    long render(DrawContext* dc, unsigned long bits) override;

    Bitmap* getBitmap() const { return bitmap; }
    bool isSharedBitmap() const { return sharedBitmap; }
    void setSharedBitmap(std::shared_ptr<Bitmap> shared);
    // Takes `owned`, deleting an owned bitmap it had (null leaves no picture).
    void setOwnedBitmap(std::unique_ptr<Bitmap> owned);

private:
    Bitmap* bitmap = nullptr; // the picture drawn: `owned` or `shared`
    std::unique_ptr<Bitmap> owned;
    std::shared_ptr<Bitmap> shared;
    bool sharedBitmap = true;
};
