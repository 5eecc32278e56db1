/*
 * Packs the pixels into a tight RGB buffer, lets libpng encode it into the temporary file, and
 * renames that only after a complete write, so an existing picture at the target survives a failed
 * one.
 */
#include "platform/window/ScreenshotWriter.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

namespace plat {

bool writeScreenshot(const std::filesystem::path& path, const Surface& surface)
{
    if (surface.empty())
        return false;
    // The cast comes first so that the whole product is computed in size_t rather than int.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(surface.width()) * surface.height() * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < surface.height(); ++y) {
        const std::uint32_t* row = surface.row(y);
        // A pixel of 0xFF112233 goes out as the bytes 11, 22, 33.
        for (int x = 0; x < surface.width(); ++x) {
            *out++ = (row[x] >> 16) & 0xFF;
            *out++ = (row[x] >> 8) & 0xFF;
            *out++ = row[x] & 0xFF;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width());
    image.height = static_cast<png_uint_32>(surface.height());
    image.format = PNG_FORMAT_RGB;

    std::filesystem::path temp = path;
    temp += ".part";
    // Row stride 0 tells libpng that the rows follow each other without padding, as the loop wrote
    // them.
    const bool written = png_image_write_to_file(&image, temp.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    std::error_code ec;
    if (!written) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace plat
