#pragma once

#include "platform/gfx/Surface.h"

#include <filesystem>

namespace plat {

// Writes the surface as an 8-bit RGB PNG (alpha dropped), through a temporary
// file beside `path` renamed into place. False on any failure.
bool writeScreenshot(const std::filesystem::path& path, const Surface& surface);

} // namespace plat
