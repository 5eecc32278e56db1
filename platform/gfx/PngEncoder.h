#pragma once

#include "platform/gfx/Surface.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace plat {

enum class PngFormat {
    Rgb,       // alpha dropped (screenshots: the colours as shown)
    Rgba,      // surface read as premultiplied; written straight
    Grey,      // luminance of the colours; alpha dropped
    Palette,   // indexed, with tRNS when some alpha is not 255; at most 256 distinct pixels
};

// The PNG file bytes, or empty when the surface is empty or cannot be written in that format.
std::vector<std::uint8_t> encodePng(const Surface& surface, PngFormat format = PngFormat::Rgb);

// Writes to a temporary name beside `path`, then renames; false on any failure.
bool writePngFile(const std::filesystem::path& path, const Surface& surface, PngFormat format = PngFormat::Rgb);

} // namespace plat
