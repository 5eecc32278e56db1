#pragma once

#include "platform/gfx/Glyph.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

struct pixman_glyph_cache_t;

namespace plat {

// pixman's own copies of one glyph source's coverage masks, made once per glyph,
// so that a run of text is composited in one call. Every source's masks live in
// one pixman cache, shared while any source is alive (its hash table alone is a
// quarter of a megabyte), keyed by a number never given to another source. The
// cache is made on the first Hold. pixman would evict masks only past 16384 of
// them, when a hold ends; this keeps far fewer (maxMasks, all sources together),
// starting over for every source between holds once there are that many, so a
// mask, once found, stays valid until then and ASCII ones are remembered without
// a lookup. UI thread only, like the sources.
class GlyphMasks {
public:
    static constexpr std::size_t maxMasks = 4096;

    GlyphMasks();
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
    // The shared cache; null until the first Hold.
    pixman_glyph_cache_t* cache() const;
    // Masks in the shared cache, of every source.
    std::size_t size() const;

private:
    struct Table;

    std::shared_ptr<Table> m_table;
    std::uintptr_t m_key = 0;        // this source's font key in the table
    std::uint64_t m_asciiEpoch = 0;  // the table's epoch m_ascii belongs to
    std::array<const void*, 128> m_ascii{};
};

} // namespace plat
