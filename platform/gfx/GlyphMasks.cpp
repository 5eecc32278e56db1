#include "platform/gfx/GlyphMasks.h"

#include <pixman.h>

#include <cstdint>
#include <memory>

namespace plat {

GlyphMasks::~GlyphMasks()
{
    if (m_cache)
        pixman_glyph_cache_destroy(m_cache);
}

void GlyphMasks::startOver()
{
    if (m_cache)
        pixman_glyph_cache_destroy(m_cache);
    m_cache = pixman_glyph_cache_create();
    m_made = 0;
    m_ascii.fill(nullptr);
}

GlyphMasks::Hold::Hold(GlyphMasks& masks)
    : m_masks(masks)
{
    if (m_masks.m_holds == 0 && (!m_masks.m_cache || m_masks.m_made >= maxMasks))
        m_masks.startOver();
    if (m_masks.m_cache)
        pixman_glyph_cache_freeze(m_masks.m_cache);
    ++m_masks.m_holds;
}

GlyphMasks::Hold::~Hold()
{
    --m_masks.m_holds;
    if (m_masks.m_cache)
        pixman_glyph_cache_thaw(m_masks.m_cache);
}

const void* GlyphMasks::mask(char32_t cp, const Glyph& glyph)
{
    if (!m_cache || m_holds == 0 || glyph.blank())
        return nullptr;
    if (cp < m_ascii.size() && m_ascii[cp])
        return m_ascii[cp];
    // Keys are only compared: this object's address and the code point.
    void* key = reinterpret_cast<void*>(static_cast<std::uintptr_t>(cp));
    const void* found = pixman_glyph_cache_lookup(m_cache, this, key);
    if (!found) {
        struct Unref {
            void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
        };
        // pixman copies the coverage into an image of its own.
        const std::unique_ptr<pixman_image_t, Unref> image(pixman_image_create_bits(
            PIXMAN_a8, glyph.width, glyph.height,
            reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(glyph.coverage.data())), glyph.stride));
        if (!image)
            return nullptr;
        found = pixman_glyph_cache_insert(m_cache, this, key, -glyph.left, glyph.top, image.get());
        if (!found)
            return nullptr;
        ++m_made;
    }
    if (cp < m_ascii.size())
        m_ascii[cp] = found;
    return found;
}

} // namespace plat
