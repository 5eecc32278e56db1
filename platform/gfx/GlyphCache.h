#pragma once

#include "platform/gfx/Glyph.h"

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>

namespace plat {

// Rendered glyphs of one face at one size. Printable ASCII lives in a flat table
// that is never evicted; other code points are dropped all at once past a bound.
// Not thread-safe (UI thread).
class GlyphCache {
public:
    static constexpr std::size_t maxOthers = 2048;

    const Glyph* find(char32_t cp) const;
    // Stores the glyph and answers it. The answer stays valid until the next insert.
    const Glyph& insert(char32_t cp, Glyph glyph);
    std::size_t size() const;

private:
    std::array<std::unique_ptr<Glyph>, 128> m_ascii;
    std::unordered_map<char32_t, std::unique_ptr<Glyph>> m_others;
};

} // namespace plat
