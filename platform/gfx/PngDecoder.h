#pragma once

#include "platform/gfx/Picture.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace plat {

// Bounds a decode is held to; anything beyond them fails before pixels are allocated.
struct PngLimits {
    std::size_t maxBytes = 0;
    int maxWidth = 0;
    int maxHeight = 0;

    // Our own artwork (skin pictures, generated files).
    static constexpr PngLimits trusted() { return {16u << 20, 4096, 4096}; }
    // Bytes from outside (service icons): 64 KiB, 256 x 256.
    static constexpr PngLimits outside() { return {64u << 10, 256, 256}; }
};

enum class PngAlpha {
    Keep,      // alpha kept, colours premultiplied (for the alpha draw)
    OverBlack, // composited once over black: every pixel opaque (for plain and keyed copies)
};

// Decodes RGB, RGBA, palette (with tRNS), grey and grey+alpha PNGs at any bit depth
// into premultiplied a8r8g8b8. Truncated, malformed or over-limit data gives nullopt.
std::optional<Picture> decodePng(std::span<const std::uint8_t> bytes, PngAlpha alpha = PngAlpha::Keep,
                                 const PngLimits& limits = PngLimits::trusted());

// Reads the file (refusing one larger than limits.maxBytes) and decodes it.
std::optional<Picture> decodePngFile(const std::filesystem::path& path, PngAlpha alpha = PngAlpha::Keep,
                                     const PngLimits& limits = PngLimits::trusted());

} // namespace plat
