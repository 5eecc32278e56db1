#pragma once

#include "platform/gfx/FontProvider.h"

namespace plat {

// Installs a font provider for a scope (tests). The provider must outlive the scope.
// Fonts opened meanwhile keep their glyph sources alive after it ends.
class ScopedFontProvider {
public:
    explicit ScopedFontProvider(FontProvider& provider)
        : m_previous(&FontProvider::current())
    {
        FontProvider::install(&provider);
    }
    ~ScopedFontProvider() { FontProvider::install(m_previous); }
    ScopedFontProvider(const ScopedFontProvider&) = delete;
    ScopedFontProvider& operator=(const ScopedFontProvider&) = delete;

private:
    FontProvider* m_previous;
};

} // namespace plat
