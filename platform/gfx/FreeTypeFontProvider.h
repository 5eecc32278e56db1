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
//
// Why these faces at this scale: the screens' boxes were laid out for the
// asked-for face, whose published metrics (1/1000 em) give a cell (Windows
// ascent + descent) of 1.215 em with the baseline at 0.827 of it; DejaVu's
// cell is 1.164 em. Per em the two are close in width (regular: "a" 600/612,
// "e" 595/615, "w" 818/817; bold: "P" 732/732, "e" 664/678, "w" 979/923), and
// the condensed DejaVu faces are some 10% narrower, further off. So DejaVu Sans
// keeps its normal width and weight, but is drawn at the asked-for face's em
// for the cell height: a cell of `size` holds an em of size / 1.215 with the
// baseline where that face has it, and texts come out as wide as they would
// there (within the rounding of hinted advances) rather than 4% wider.
class FreeTypeFontProvider final : public FontProvider {
public:
    static constexpr const char* defaultFontDir = "/usr/share/fonts/truetype/dejavu";
    // The asked-for face's cell: Windows ascent 2059 + descent 430 per 2048 em.
    static constexpr double cellEm = 2048.0 / 2489.0;
    static constexpr double cellAscent = 2059.0 / 2489.0;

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
