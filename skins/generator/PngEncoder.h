#pragma once

#include "skins/generator/Canvas.h"

#include <cstdint>
#include <vector>

namespace art {

enum class PixelFormat { rgb, rgba, palette };

// PNG bytes of the canvas in the given format: 8 bits per channel (RGB,
// RGBA) or an 8-bit palette of at most 256 colours. Pictures without alpha
// are composited over black first. No time or text chunks, so the bytes
// depend only on the pixels. Throws std::runtime_error on failure.
std::vector<std::uint8_t> encodePng(const Canvas& canvas, PixelFormat format);

} // namespace art
