#pragma once

#include "platform/gfx/Glyph.h"
#include "platform/gfx/GlyphCache.h"
#include "platform/gfx/GlyphMasks.h"

#include <memory>

namespace plat {

class TextLayoutCache;

// One face at one cell height, with its glyph cache. Shared by every TextFont made
// for that face and size. UI thread only.
class GlyphSource {
public:
    GlyphSource();
    virtual ~GlyphSource();
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;

    // Cell height in pixels: ascent + descent, equal to the size asked for.
    virtual int height() const = 0;
    // Rows from the cell top to the baseline.
    virtual int ascent() const = 0;
    // Underline: first row below the baseline, and its thickness in rows.
    virtual int underlineOffset() const { return 1; }
    virtual int underlineThickness() const { return 1; }

    // Control characters (below U+0020, and U+007F) have no width and no pixels.
    // The reference is valid until the next call.
    const Glyph& glyph(char32_t cp);
    int advance(char32_t cp) { return glyph(cp).advance; }

    const GlyphCache& cache() const { return m_cache; }
    // The glyphs' coverage as pixman masks, and the layouts of recently drawn texts.
    GlyphMasks& masks() { return m_masks; }
    TextLayoutCache& layouts() { return *m_layouts; }

protected:
    virtual Glyph render(char32_t cp) = 0;

private:
    GlyphCache m_cache;
    Glyph m_control;
    GlyphMasks m_masks;
    std::unique_ptr<TextLayoutCache> m_layouts;
};

} // namespace plat
