#pragma once

#include "platform/gfx/Glyph.h"

#include <array>
#include <cstddef>

struct pixman_glyph_cache_t;

namespace plat {

// pixman's own copies of one glyph source's coverage masks, made once per glyph,
// so that a run of text is composited in one call. The cache is made on the
// first Hold. pixman would evict masks only past 16384 of them, when a hold ends;
// this keeps far fewer (maxMasks), starting over between holds once there are
// that many, so a mask, once found, stays valid until then and ASCII ones are
// remembered without a lookup. UI thread only, like the source.
class GlyphMasks {
public:
    static constexpr std::size_t maxMasks = 4096;

    GlyphMasks() = default;
    ~GlyphMasks();
    GlyphMasks(const GlyphMasks&) = delete;
    GlyphMasks& operator=(const GlyphMasks&) = delete;

    // Masks are made and used while a Hold is alive.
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
    // calls, placed so that the pen point on the baseline is its origin; made on
    // first use. Null for a blank glyph, without a Hold, or when pixman has no memory.
    const void* mask(char32_t cp, const Glyph& glyph);
    // Null until the first Hold.
    pixman_glyph_cache_t* cache() const { return m_cache; }
    std::size_t size() const { return m_made; }

private:
    void startOver();

    pixman_glyph_cache_t* m_cache = nullptr; // owned
    int m_holds = 0;
    std::size_t m_made = 0; // masks in m_cache
    std::array<const void*, 128> m_ascii{};
};

} // namespace plat
