/*
 * Looks glyphs up in the cache, calling the subclass's render() only on a miss, and answers
 * control characters with one shared empty glyph.
 */
#include "platform/gfx/GlyphSource.h"

#include "platform/gfx/TextLayoutCache.h"

namespace plat {

GlyphSource::GlyphSource()
    : m_layouts(std::make_unique<TextLayoutCache>())
{
}

GlyphSource::~GlyphSource() = default;

const Glyph& GlyphSource::glyph(char32_t cp)
{
    if (cp < 0x20 || cp == 0x7F)
        return m_control;
    if (const Glyph* g = m_cache.find(cp))
        return *g;
    return m_cache.insert(cp, render(cp));
}

} // namespace plat
