/*
 * Classifies a picture once, when it is made, by scanning the alpha byte of its pixels.
 */
#include "platform/gfx/Picture.h"

#include <utility>

namespace plat {

Picture::Picture(Surface premultiplied)
    : m_pixels(std::move(premultiplied))
{
    bool anyOpaque = false;
    bool anyClear = false;
    bool anyPartial = false;
    const std::uint32_t* p = m_pixels.data();
    const std::size_t n = static_cast<std::size_t>(m_pixels.width()) * m_pixels.height();
    // One partial alpha settles the answer, so the scan stops there; 255 beside 0 also gives
    // Mixed, while an empty surface runs no pass and ends as Transparent.
    for (std::size_t i = 0; i < n && !anyPartial; ++i) {
        const std::uint32_t a = p[i] >> 24;
        anyOpaque |= a == 255;
        anyClear |= a == 0;
        anyPartial |= a != 0 && a != 255;
    }
    if (anyPartial || (anyOpaque && anyClear))
        m_opacity = Opacity::Mixed;
    else if (anyOpaque)
        m_opacity = Opacity::Opaque;
    else
        m_opacity = Opacity::Transparent;
}

} // namespace plat
