/*
 * Renders text through FreeType, one glyph at a time. Measuring and drawing share a single layout
 * loop that loads each character, hands its bitmap and pen position to a callback and moves the
 * pen on, so both see the same advances. The next load overwrites the glyph slot, so a callback
 * must use it at once.
 */
#include "skins/generator/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace art {

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes before the library that made it. The null checks cover a constructor that
    // threw halfway, since m_face is already built by then and gets destroyed.
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

Font::Font(const std::string& path)
    : m_face(std::make_unique<Face>())
{
    if (FT_Init_FreeType(&m_face->library) != 0)
        throw std::runtime_error("cannot start FreeType");
    if (FT_New_Face(m_face->library, path.c_str(), 0, &m_face->face) != 0)
        throw std::runtime_error("cannot open font " + path);
}

Font::~Font() = default;

namespace {

template<class GlyphFn>
float layout(FT_Face face, std::string_view text, int pixels, float tracking, GlyphFn&& glyph)
{
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    float pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // FT_LOAD_RENDER is needed even for measuring, which reads the bitmap's rows. A character
        // that fails to load is skipped without moving the pen.
        if (FT_Load_Char(face, static_cast<unsigned char>(text[i]), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        glyph(face->glyph, pen);
        // Advances are in 1/64 pixel: 640 moves the pen by 10.
        pen += face->glyph->advance.x / 64.0f;
        if (i + 1 < text.size())
            pen += tracking;
    }
    return pen;
}

} // namespace

Font::Extent Font::measure(std::string_view text, int pixels, float tracking) const
{
    Extent e;
    bool any = false;
    e.width = layout(m_face->face, text, pixels, tracking, [&](FT_GlyphSlot g, float) {
        if (g->bitmap.rows == 0)
            return;
        const int top = -g->bitmap_top;
        const int bottom = top + static_cast<int>(g->bitmap.rows);
        e.inkTop = any ? std::min(e.inkTop, top) : top;
        e.inkBottom = any ? std::max(e.inkBottom, bottom) : bottom;
        any = true;
    });
    return e;
}

void Font::draw(Canvas& canvas, std::string_view text, int pixels, float x, float baseline, Color color,
    float tracking) const
{
    const int base = static_cast<int>(std::lround(baseline));
    layout(m_face->face, text, pixels, tracking, [&](FT_GlyphSlot g, float pen) {
        const FT_Bitmap& bm = g->bitmap;
        // Only the drawn position is rounded, not the pen, so rounding errors don't add up along
        // the text.
        const int left = static_cast<int>(std::lround(x + pen)) + g->bitmap_left;
        const int top = base - g->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            for (unsigned col = 0; col < bm.width; ++col) {
                const unsigned char level = bm.buffer[row * bm.pitch + col];
                if (level)
                    canvas.blend(left + static_cast<int>(col), top + static_cast<int>(row), color, level / 255.0f);
            }
        }
    });
}

} // namespace art
