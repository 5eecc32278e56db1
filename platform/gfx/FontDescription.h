#pragma once

#include <string>

namespace plat {

// What a font is asked for by: face name, cell height in pixels, weight (400
// normal, 700 bold; 600 and above select the bold face), italic, underline.
struct FontDescription {
    std::string face = "Verdana";
    int size = 16;
    int weight = 400;
    bool italic = false;
    bool underline = false;

    bool bold() const { return weight >= 600; }
    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

} // namespace plat
