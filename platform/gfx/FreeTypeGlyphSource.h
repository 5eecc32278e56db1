#pragma once

#include "platform/gfx/GlyphSource.h"

#include <filesystem>
#include <memory>

struct FT_FaceRec_;

namespace plat {

class FontFile;
class FreeTypeLibrary;

// How the em and the baseline sit in a cell of one pixel: zero `em` means the
// face's own ascender - descender fills the cell.
struct CellShape {
    double em = 0;     // em size per pixel of cell height
    double ascent = 0; // baseline below the cell's top, per pixel of cell height
};

// One font file at one cell height. By default the size is requested from
// FreeType by real dimensions, so ascender - descender equals it; a face that
// stands in for another is sized by that face's cell instead (see CellShape).
// Glyphs hinted, 8-bit anti-aliased, advances rounded to whole pixels; no kerning.
class FreeTypeGlyphSource final : public GlyphSource {
public:
    // Null when the file cannot be opened as a scalable face or the size is refused.
    static std::shared_ptr<FreeTypeGlyphSource> create(std::shared_ptr<FreeTypeLibrary> library,
                                                       const std::filesystem::path& file, int size,
                                                       CellShape shape = {});
    ~FreeTypeGlyphSource() override;

    int height() const override { return m_height; }
    int ascent() const override { return m_ascent; }
    int underlineOffset() const override { return m_underlineOffset; }
    int underlineThickness() const override { return m_underlineThickness; }

protected:
    Glyph render(char32_t cp) override;

private:
    struct Key {
        explicit Key() = default;
    };

public:
    // Takes ownership of `face`; use create().
    FreeTypeGlyphSource(Key, std::shared_ptr<FreeTypeLibrary> library, std::shared_ptr<const FontFile> file,
                        FT_FaceRec_* face, int size, CellShape shape);

private:

    std::shared_ptr<FreeTypeLibrary> m_library; // released after the face
    std::shared_ptr<const FontFile> m_file;     // the face reads it in place; released after the face
    FT_FaceRec_* m_face = nullptr;              // owned
    int m_height = 0;
    int m_ascent = 0;
    int m_underlineOffset = 1;
    int m_underlineThickness = 1;
};

} // namespace plat
