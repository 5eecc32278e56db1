/*
 * Serves one fixed-cell glyph source per size, made on first request and shared by every later
 * request for that size.
 */
#include "platform/gfx/FixedFontProvider.h"

#include "platform/gfx/FixedGlyphSource.h"

namespace plat {

std::shared_ptr<GlyphSource> FixedFontProvider::open(const FontDescription& spec)
{
    if (!knownFace(spec.face) || spec.size < 1 || spec.size > maxSize)
        return nullptr;
    auto& slot = m_sources[spec.size];
    if (!slot)
        slot = std::make_shared<FixedGlyphSource>(spec.size, m_advance);
    return slot;
}

} // namespace plat
