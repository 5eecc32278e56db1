#pragma once

#include "platform/gfx/FontProvider.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace plat {

class FreeTypeLibrary;

// "Verdana" mapped by file to DejaVu Sans, Sans Bold, Sans Oblique and Sans Bold
// Oblique in `fontDir`. One glyph source per file and size, kept for the run.
class FreeTypeFontProvider final : public FontProvider {
public:
    static constexpr const char* defaultFontDir = "/usr/share/fonts/truetype/dejavu";

    explicit FreeTypeFontProvider(std::filesystem::path fontDir = defaultFontDir);
    ~FreeTypeFontProvider() override;

    std::shared_ptr<GlyphSource> open(const FontDescription& spec) override;

    // The file a description maps to, or empty for an unknown face.
    std::filesystem::path fileFor(const FontDescription& spec) const;

private:
    std::filesystem::path m_dir;
    std::shared_ptr<FreeTypeLibrary> m_library;
    std::map<std::pair<std::string, int>, std::shared_ptr<GlyphSource>> m_sources;
};

} // namespace plat
