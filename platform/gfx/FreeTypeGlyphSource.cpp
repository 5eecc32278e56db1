/*
 * Opens a scalable face at one cell height and turns its glyphs into 8-bit coverage maps. Creation
 * checks the shape, maps the file, makes the face and sets its size before the constructor derives
 * the cell's metrics. Rendering then uses the face's single glyph slot, so each result is copied
 * out before the next load overwrites it.
 */
#include "platform/gfx/FreeTypeGlyphSource.h"

#include "platform/gfx/FontFile.h"
#include "platform/gfx/FreeTypeFunctions.h"
#include "platform/gfx/FreeTypeLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace plat {

std::shared_ptr<FreeTypeGlyphSource> FreeTypeGlyphSource::create(std::shared_ptr<FreeTypeLibrary> library,
                                                                 const std::filesystem::path& file, int size,
                                                                 CellShape shape)
{
    if (!library || !library->valid() || size <= 0)
        return nullptr;
    if (shape.em < 0 || shape.em > 2 || shape.ascent < 0 || shape.ascent > 1)
        return nullptr;
    std::shared_ptr<const FontFile> mapped = library->file(file);
    if (!mapped)
        return nullptr;
    const FreeTypeFunctions& ft = library->ft();
    FT_Face face = nullptr;
    if (ft.FT_New_Memory_Face(static_cast<FT_Library>(library->handle()), mapped->data(),
                           static_cast<FT_Long>(mapped->size()), 0, &face) != 0)
        return nullptr;
    FT_Size_RequestRec request{};
    if (shape.em > 0) {
        request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
        // Sizes are in 1/64 pixel: a 16-pixel cell with em 2048/2489 asks for 843, about 13.2
        // pixels.
        request.height = static_cast<FT_Long>(std::lround(size * shape.em * 64));
    } else {
        request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
        request.height = static_cast<FT_Long>(size) * 64;
    }
    // From here the face must be released on failure, as no object owns it yet. A positive
    // ascender - descender also keeps the constructor's scale from dividing by zero.
    if (!FT_IS_SCALABLE(face) || face->ascender - face->descender <= 0 || request.height <= 0
        || ft.FT_Request_Size(face, &request) != 0) {
        ft.FT_Done_Face(face);
        return nullptr;
    }
    return std::make_shared<FreeTypeGlyphSource>(Key{}, std::move(library), std::move(mapped), face, size, shape);
}

FreeTypeGlyphSource::FreeTypeGlyphSource(Key, std::shared_ptr<FreeTypeLibrary> library,
                                         std::shared_ptr<const FontFile> file, FT_FaceRec_* face, int size,
                                         CellShape shape)
    : m_library(std::move(library))
    , m_file(std::move(file))
    , m_face(face)
    , m_height(size)
{
    // Font units to pixels.
    const double scale = shape.em > 0 ? size * shape.em / face->units_per_EM
                                      : size / static_cast<double>(face->ascender - face->descender);
    const double ascent = shape.em > 0 ? size * shape.ascent : face->ascender * scale;
    // The baseline stays inside the cell: size 16 with ascent 2059/2489 gives 13.24, so 13 rows
    // above it and 3 below.
    m_ascent = std::clamp(static_cast<int>(std::lround(ascent)), 1, size);
    const int descent = size - m_ascent;
    m_underlineThickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
    m_underlineOffset = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
    // Moves the underline up to end at the cell's bottom: with descent 3 and thickness 1, offset 3
    // becomes 2. If the line is thicker than the descent, the offset stops at 0.
    if (m_underlineOffset + m_underlineThickness > descent)
        m_underlineOffset = std::max(0, descent - m_underlineThickness);
}

FreeTypeGlyphSource::~FreeTypeGlyphSource()
{
    m_library->ft().FT_Done_Face(m_face);
}

Glyph FreeTypeGlyphSource::render(char32_t cp)
{
    Glyph g;
    const FreeTypeFunctions& ft = m_library->ft();
    // A character the face lacks yields index 0, the font's missing-glyph shape, which is then
    // rendered like any other.
    const FT_UInt index = ft.FT_Get_Char_Index(m_face, cp);
    if (ft.FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0)
        return g;
    FT_GlyphSlot slot = m_face->glyph;
    // Rounds 1/64 pixels to the nearest whole: 600 becomes 632 >> 6 = 9. Set before rendering, so
    // a glyph without a bitmap, such as a space, still advances.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (ft.FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0)
        return g;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO)
        return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.stride = (g.width + 3) & ~3;
    g.coverage.assign(static_cast<std::size_t>(g.stride) * g.height, 0);
    const int pitch = std::abs(bm.pitch);
    for (int y = 0; y < g.height; ++y) {
        // A negative pitch means the rows are stored bottom up, so they are read in reverse to
        // make row 0 the top.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(bm.pitch > 0 ? y : g.height - 1 - y) * pitch;
        std::uint8_t* dst = g.coverage.data() + static_cast<std::size_t>(y) * g.stride;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // At least 2 keeps the divisor below from being zero.
            const int grays = std::max(2, static_cast<int>(bm.num_grays));
            if (grays == 256) {
                std::memcpy(dst, src, static_cast<std::size_t>(g.width));
            } else {
                // Stretches fewer grey levels to 0..255: with 4 levels, 1 becomes 85 and 3 becomes
                // 255.
                for (int x = 0; x < g.width; ++x)
                    dst[x] = static_cast<std::uint8_t>(src[x] * 255 / (grays - 1));
            }
        } else {
            // One bit per pixel, highest bit first: x = 10 tests mask 0x20 of byte 1.
            for (int x = 0; x < g.width; ++x)
                dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    return g;
}

} // namespace plat
