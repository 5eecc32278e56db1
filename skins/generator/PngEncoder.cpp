/*
 * Turns a canvas of float colours into PNG bytes held in memory. encodePng flattens the pixels
 * into tightly packed 8-bit rows, passing through quantise when a palette is wanted, and gives
 * plain pointers to writePng. That function drives libpng, whose output reaches the caller's
 * vector through writeBytes. A libpng failure comes back as false and becomes an exception in
 * encodePng, outside the frame that libpng jumps into.
 */
#include "skins/generator/PngEncoder.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cmath>
#include <map>
#include <stdexcept>

namespace art {

namespace {

std::uint8_t byte(float v)
{
    // Rounds to nearest: 0.5 gives 127.5 and becomes 128. The cast relies on clamp01 keeping the
    // product within 0 to 255.
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

using Rgb = std::array<std::uint8_t, 3>;

Rgb opaque(Color c)
{
    // over black: straight colour times alpha
    return { byte(c.r * c.a), byte(c.g * c.a), byte(c.b * c.a) };
}

// Colours of an opaque picture reduced to at most 256: exact when the picture
// has that few, else each channel loses low bits until it does.
std::vector<Rgb> quantise(std::vector<Rgb>& pixels, std::vector<std::uint8_t>& indices)
{
    // With drop 3 a channel of 200 to 207 becomes 204, the middle of its bucket. The search ends
    // by drop 6 at the latest, where four levels per channel leave at most 64 colours.
    for (int drop = 0; drop < 8; ++drop) {
        std::map<Rgb, std::uint8_t> palette;
        bool fits = true;
        for (const Rgb& p : pixels) {
            Rgb q = p;
            if (drop > 0) {
                for (auto& ch : q)
                    ch = static_cast<std::uint8_t>(std::min(255, ((ch >> drop) << drop) + (1 << (drop - 1))));
            }
            if (!palette.count(q)) {
                // Checked before inserting, so a 257th colour ends this pass at once and an index
                // still fits in one byte.
                if (palette.size() == 256) {
                    fits = false;
                    break;
                }
                palette.emplace(q, 0);
            }
        }
        if (!fits)
            continue;
        std::vector<Rgb> colours;
        // The map is sorted, so the numbering depends on which colours occur and not on where they
        // occur in the picture.
        for (auto& [colour, index] : palette) {
            index = static_cast<std::uint8_t>(colours.size());
            colours.push_back(colour);
        }
        indices.clear();
        // This must reduce the pixels exactly as the counting loop did, or palette.at would throw
        // on a missing colour.
        for (const Rgb& p : pixels) {
            Rgb q = p;
            if (drop > 0) {
                for (auto& ch : q)
                    ch = static_cast<std::uint8_t>(std::min(255, ((ch >> drop) << drop) + (1 << (drop - 1))));
            }
            indices.push_back(palette.at(q));
        }
        return colours;
    }
    throw std::runtime_error("palette reduction failed");
}

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) { }

// Only plain data lives in this frame: libpng reports errors by longjmp.
bool writePng(std::vector<std::uint8_t>* out, int w, int h, int type, const png_color* plte, int plteCount,
    const std::uint8_t* rows, int channels)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in a libpng call below lands here with a nonzero result. Both pointers were set
    // before this point, so they can be released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, writeBytes, flushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, type, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before png_write_info, which writes it out ahead of the rows.
    if (plteCount > 0)
        png_set_PLTE(png, info, plte, plteCount);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, rows + static_cast<std::size_t>(y) * w * channels);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<std::uint8_t> encodePng(const Canvas& canvas, PixelFormat format)
{
    const int w = canvas.width(), h = canvas.height();
    int channels = 3;
    std::vector<std::uint8_t> rows;
    std::vector<Rgb> palette;

    if (format == PixelFormat::rgba) {
        channels = 4;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Color c = canvas.pixel(x, y);
                // Tested after rounding: an alpha of 0.001 becomes 0, and the colour is then
                // zeroed so that invisible pixels give the same bytes.
                const std::uint8_t a = byte(c.a);
                rows.insert(rows.end(), { a ? byte(c.r) : std::uint8_t(0), a ? byte(c.g) : std::uint8_t(0),
                                            a ? byte(c.b) : std::uint8_t(0), a });
            }
        }
    } else {
        std::vector<Rgb> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.push_back(opaque(canvas.pixel(x, y)));
        if (format == PixelFormat::palette) {
            channels = 1;
            palette = quantise(pixels, rows);
        } else {
            for (const Rgb& p : pixels)
                rows.insert(rows.end(), p.begin(), p.end());
        }
    }

    std::vector<png_color> plte;
    // Stays empty for rgb and rgba, and the zero count makes writePng leave out the palette.
    for (const Rgb& c : palette)
        plte.push_back({ c[0], c[1], c[2] });
    const int type = format == PixelFormat::rgba ? PNG_COLOR_TYPE_RGB_ALPHA
        : format == PixelFormat::palette         ? PNG_COLOR_TYPE_PALETTE
                                                 : PNG_COLOR_TYPE_RGB;
    std::vector<std::uint8_t> out;
    if (!writePng(&out, w, h, type, plte.data(), static_cast<int>(plte.size()), rows.data(), channels))
        throw std::runtime_error("libpng could not write the picture");
    return out;
}

} // namespace art
