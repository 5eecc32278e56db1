#pragma once

#include "platform/gfx/Glyph.h"

struct pixman_glyph_cache_t;

namespace plat {

// pixman's own copies of one glyph source's coverage masks, made once per glyph,
// so that a run of text is composited in one call. The cache is made on first use.
// Masks found while a Hold is alive stay valid until it ends; outside any Hold
// pixman may evict the least recently used past its own bound. UI thread only,
// like the source.
class GlyphMasks {
public:
    GlyphMasks() = default;
    ~GlyphMasks();
    GlyphMasks(const GlyphMasks&) = delete;
    GlyphMasks& operator=(const GlyphMasks&) = delete;

    class Hold {
    public:
        explicit Hold(GlyphMasks& masks);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        GlyphMasks& m_masks;
    };

    // The mask of code point `cp`, whose rendering is `glyph`, for pixman's glyph
    // calls; made on first use. Null for a blank glyph, without a Hold, or when
    // pixman has no memory. Positioned so that the glyph's pen point is its origin.
    const void* mask(char32_t cp, const Glyph& glyph);
    // Null until the first Hold.
    pixman_glyph_cache_t* cache() const { return m_cache; }

private:
    pixman_glyph_cache_t* m_cache = nullptr; // owned
    int m_holds = 0;
};

} // namespace plat
