/*
 * Keeps rendered glyphs on the heap behind owning pointers, in an array for code points below 128
 * and a hash map for the rest, so moving a pointer into its slot leaves the glyph's address
 * unchanged.
 */
#include "platform/gfx/GlyphCache.h"

namespace plat {

const Glyph* GlyphCache::find(char32_t cp) const
{
    if (cp < m_ascii.size())
        return m_ascii[cp].get();
    auto it = m_others.find(cp);
    return it == m_others.end() ? nullptr : it->second.get();
}

const Glyph& GlyphCache::insert(char32_t cp, Glyph glyph)
{
    auto stored = std::make_unique<Glyph>(std::move(glyph));
    const Glyph& ref = *stored;
    if (cp < m_ascii.size()) {
        m_ascii[cp] = std::move(stored);
    } else {
        // Cleared before storing, so the new glyph survives: the 2049th distinct one leaves a map
        // of one.
        if (m_others.size() >= maxOthers)
            m_others.clear();
        m_others[cp] = std::move(stored);
    }
    return ref;
}

std::size_t GlyphCache::size() const
{
    std::size_t n = m_others.size();
    for (const auto& g : m_ascii)
        n += g ? 1 : 0;
    return n;
}

} // namespace plat
