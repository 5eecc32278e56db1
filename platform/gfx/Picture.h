#pragma once

#include "platform/gfx/Surface.h"

namespace plat {

// A decoded picture: premultiplied a8r8g8b8 pixels, plus what its alpha
// channel holds, so drawing can take the copy or skip fast paths.
class Picture {
public:
    enum class Opacity {
        Opaque,      // every alpha is 255: drawn by a plain copy
        Transparent, // every alpha is 0: drawing changes nothing
        Mixed,       // blended per pixel
    };

    Picture() = default;
    // Takes premultiplied pixels; the opacity is read from them.
    explicit Picture(Surface premultiplied);

    int width() const { return m_pixels.width(); }
    int height() const { return m_pixels.height(); }
    bool empty() const { return m_pixels.empty(); }
    const Surface& pixels() const { return m_pixels; }
    Opacity opacity() const { return m_opacity; }

private:
    Surface m_pixels;
    Opacity m_opacity = Opacity::Transparent;
};

} // namespace plat
