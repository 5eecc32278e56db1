#pragma once

#include "platform/gfx/FontProvider.h"

#include <map>
#include <memory>

namespace plat {

// Hands out FixedGlyphSource fonts for the faces the real provider knows (so an
// unknown face fails the same way). Install it with ScopedFontProvider.
class FixedFontProvider final : public FontProvider {
public:
    explicit FixedFontProvider(int advance = 8)
        : m_advance(advance)
    {
    }

    std::shared_ptr<GlyphSource> open(const FontDescription& spec) override;
    int advance() const { return m_advance; }

private:
    int m_advance;
    std::map<int, std::shared_ptr<GlyphSource>> m_sources; // by size; bold and italic look alike
};

} // namespace plat
