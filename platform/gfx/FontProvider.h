#pragma once

#include "platform/gfx/FontDescription.h"
#include "platform/gfx/GlyphSource.h"

#include <memory>
#include <string_view>

namespace plat {

// Makes glyph sources for font requests. The real one is FreeType over the
// DejaVu files; tests install a FixedFontProvider. UI thread only.
class FontProvider {
public:
    virtual ~FontProvider() = default;
    // Null when the face is not one we have or the size is outside 1..512.
    virtual std::shared_ptr<GlyphSource> open(const FontDescription& spec) = 0;

    // The provider in force: the FreeType one unless another was installed.
    static FontProvider& current();
    // Installs `provider` (not owned; must outlive its use); null restores the FreeType one.
    static void install(FontProvider* provider);

    // The faces asked for by name: "Verdana" only, compared without case.
    static bool knownFace(std::string_view face);
    static constexpr int maxSize = 512;
};

} // namespace plat
