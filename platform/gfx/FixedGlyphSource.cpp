/*
 * Makes solid box glyphs whose pixels follow from size and advance alone.
 */
#include "platform/gfx/FixedGlyphSource.h"

namespace plat {

FixedGlyphSource::FixedGlyphSource(int size, int advance)
    : m_size(size)
    , m_advance(advance)
{
}

Glyph FixedGlyphSource::render(char32_t cp)
{
    Glyph g;
    g.advance = m_advance;
    // Blanks return after the advance is set, so they still move the pen.
    if (cp == U' ' || cp == U'\u00A0' || m_advance <= 0)
        return g;
    g.left = 0;
    g.top = ascent();
    g.width = m_advance;
    g.height = ascent();
    // Rows are padded to four bytes: advance 5 gives stride 8.
    g.stride = (m_advance + 3) & ~3;
    g.coverage.assign(static_cast<std::size_t>(g.stride) * g.height, 0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[static_cast<std::size_t>(y) * g.stride + x] = 255;
    return g;
}

} // namespace plat
