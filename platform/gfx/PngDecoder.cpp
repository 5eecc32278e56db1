/*
 * Turns PNG bytes into a premultiplied Picture through libpng's simplified API. A file is first
 * read whole into memory and then takes the same path as a byte span. The checks run from cheap to
 * costly: byte count, signature, header dimensions, and only then the pixel buffer and the decode.
 * Failed checks and reads come back as nullopt, and the pixels are premultiplied in place before
 * the Picture reads its opacity from them.
 */
#include "platform/gfx/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <vector>

namespace plat {

namespace {

// Memory order that reads back as 0xAARRGGBB in a native 32-bit word.
constexpr png_uint_32 nativeArgbFormat()
{
    return std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
}

constexpr std::uint32_t mulDiv255(std::uint32_t c, std::uint32_t a)
{
    // Adding 127 rounds to the nearest: 200 at alpha 128 gives 25727 / 255 = 100.
    return (c * a + 127) / 255;
}

void premultiply(Surface& s, PngAlpha alpha)
{
    std::uint32_t* p = s.data();
    const std::size_t n = static_cast<std::size_t>(s.width()) * s.height();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = p[i];
        const std::uint32_t a = v >> 24;
        // Full alpha leaves the pixel as it is in both modes.
        if (a == 255)
            continue;
        const std::uint32_t r = mulDiv255((v >> 16) & 0xFF, a);
        const std::uint32_t g = mulDiv255((v >> 8) & 0xFF, a);
        const std::uint32_t b = mulDiv255(v & 0xFF, a);
        // Over black, the premultiplied colour is the composited colour.
        const std::uint32_t outA = alpha == PngAlpha::OverBlack ? 255 : a;
        p[i] = outA << 24 | r << 16 | g << 8 | b;
    }
}

struct ImageGuard {
    png_image image{};
    ImageGuard()
    {
        image.version = PNG_IMAGE_VERSION;
    }
    // Frees what libpng attached to the image on an early return; after a finished read there is
    // nothing left to free.
    ~ImageGuard() { png_image_free(&image); }
    ImageGuard(const ImageGuard&) = delete;
    ImageGuard& operator=(const ImageGuard&) = delete;
};

} // namespace

std::optional<Picture> decodePng(std::span<const std::uint8_t> bytes, PngAlpha alpha, const PngLimits& limits)
{
    if (bytes.empty() || (limits.maxBytes > 0 && bytes.size() > limits.maxBytes))
        return std::nullopt;
    if (png_sig_cmp(bytes.data(), 0, std::min<std::size_t>(bytes.size(), 8)) != 0)
        return std::nullopt;

    ImageGuard guard;
    png_image& image = guard.image;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    if (image.width == 0 || image.height == 0)
        return std::nullopt;
    if ((limits.maxWidth > 0 && image.width > static_cast<png_uint_32>(limits.maxWidth))
        || (limits.maxHeight > 0 && image.height > static_cast<png_uint_32>(limits.maxHeight)))
        return std::nullopt;
    // Surface sizes are ints; an unbounded caller still cannot overflow them.
    if (image.width > 16384 || image.height > 16384)
        return std::nullopt;

    // The format must be chosen after the header read, which fills in the file's own, and before
    // the finishing read, which converts to it.
    image.format = nativeArgbFormat();
    Surface surface(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, surface.data(), surface.stride(), nullptr))
        return std::nullopt;
    premultiply(surface, alpha);
    return Picture(std::move(surface));
}

std::optional<Picture> decodePngFile(const std::filesystem::path& path, PngAlpha alpha, const PngLimits& limits)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The 64 MiB ceiling holds even when maxBytes is 0, which means no limit.
    if (ec || size == 0 || (limits.maxBytes > 0 && size > limits.maxBytes) || size > (64u << 20))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that shrank since its size was taken fails here.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return decodePng(bytes, alpha, limits);
}

} // namespace plat
