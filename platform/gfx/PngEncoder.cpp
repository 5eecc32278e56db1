/*
 * Writes a Surface out as PNG bytes or as a file. encodePng() repacks the pixels into a buffer
 * without row padding, in the layout libpng expects for the chosen format, with a colour table for
 * Palette, then calls libpng twice: once to learn the size, once to write. An empty vector means
 * failure, and writePngFile() checks for that before it touches the disk. It replaces the target
 * only by a rename, so a failed write to the temporary file leaves an existing target as it was.
 */
#include "platform/gfx/PngEncoder.h"

#include <png.h>

#include <algorithm>
#include <fstream>
#include <unordered_map>

namespace plat {

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Surface pixels are premultiplied; PNG wants straight alpha.
Rgba straight(std::uint32_t v)
{
    const std::uint32_t a = v >> 24;
    std::uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    // No colour can be recovered at alpha 0, and the division below would be by zero, so clear
    // pixels become plain zeros.
    if (a == 0) {
        r = g = b = 0;
    } else if (a < 255) {
        // Half of alpha is added to round: 100 at alpha 128 gives 25564 / 128 = 199. The clamp
        // catches a colour larger than its alpha, which would pass 255.
        r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
            static_cast<std::uint8_t>(a)};
}

} // namespace

std::vector<std::uint8_t> encodePng(const Surface& surface, PngFormat format)
{
    if (surface.empty())
        return {};
    const int w = surface.width();
    const int h = surface.height();
    const std::size_t n = static_cast<std::size_t>(w) * h;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);

    std::vector<std::uint8_t> buffer;
    std::vector<std::uint8_t> colormap;
    int channels = 0;
    const std::uint32_t* px = surface.data();
    switch (format) {
    case PngFormat::Rgb:
        image.format = PNG_FORMAT_RGB;
        channels = 3;
        buffer.resize(n * 3);
        for (std::size_t i = 0; i < n; ++i) {
            buffer[i * 3] = (px[i] >> 16) & 0xFF;
            buffer[i * 3 + 1] = (px[i] >> 8) & 0xFF;
            buffer[i * 3 + 2] = px[i] & 0xFF;
        }
        break;
    case PngFormat::Rgba:
        image.format = PNG_FORMAT_RGBA;
        channels = 4;
        buffer.resize(n * 4);
        for (std::size_t i = 0; i < n; ++i) {
            const Rgba c = straight(px[i]);
            buffer[i * 4] = c.r;
            buffer[i * 4 + 1] = c.g;
            buffer[i * 4 + 2] = c.b;
            buffer[i * 4 + 3] = c.a;
        }
        break;
    case PngFormat::Grey:
        image.format = PNG_FORMAT_GRAY;
        channels = 1;
        buffer.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t r = (px[i] >> 16) & 0xFF, g = (px[i] >> 8) & 0xFF, b = px[i] & 0xFF;
            // The weights add up to 256, so the shift by 8 scales back and white stays 255.
            buffer[i] = static_cast<std::uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
        }
        break;
    case PngFormat::Palette: {
        image.format = PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP;
        channels = 1;
        buffer.resize(n);
        std::unordered_map<std::uint32_t, std::uint8_t> index;
        for (std::size_t i = 0; i < n; ++i) {
            // The next index is the map's size before insertion. For a 257th distinct pixel it
            // would wrap to 0, but the size check below gives up before it is used.
            auto [it, added] = index.try_emplace(px[i], static_cast<std::uint8_t>(index.size()));
            if (added) {
                if (index.size() > 256)
                    return {};
                const Rgba c = straight(px[i]);
                colormap.insert(colormap.end(), {c.r, c.g, c.b, c.a});
            }
            buffer[i] = it->second;
        }
        image.colormap_entries = static_cast<png_uint_32>(index.size());
        break;
    }
    }

    png_alloc_size_t size = 0;
    const png_int_32 stride = w * channels;
    const void* cmap = colormap.empty() ? nullptr : colormap.data();
    // A null buffer makes libpng only compute the size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, buffer.data(), stride, cmap)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    const bool ok = png_image_write_to_memory(&image, out.data(), &size, 0, buffer.data(), stride, cmap);
    png_image_free(&image);
    if (!ok)
        return {};
    // size now holds the bytes really written.
    out.resize(size);
    return out;
}

bool writePngFile(const std::filesystem::path& path, const Surface& surface, PngFormat format)
{
    const std::vector<std::uint8_t> bytes = encodePng(surface, format);
    if (bytes.empty())
        return false;
    std::filesystem::path temp = path;
    temp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing first flushes the stream, so a full disk shows up in the check below and not
        // after the rename.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace plat
