#pragma once

#include "skins/generator/Canvas.h"
#include "skins/generator/Font.h"
#include "skins/generator/PngEncoder.h"

#include <functional>
#include <string>
#include <vector>

namespace art {

// One picture of the skin library: its resource number, exact size and
// pixel format, and how to draw it.
struct Picture {
    int resourceId;
    std::string name; // for the file written beside the library
    int width;
    int height;
    PixelFormat format;
    std::function<Canvas(const Fonts&)> draw;
};

// All 101 pictures, sorted by resource id.
std::vector<Picture> catalogue();

} // namespace art
