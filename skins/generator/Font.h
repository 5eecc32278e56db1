#pragma once

#include "skins/generator/Canvas.h"

#include <memory>
#include <string>
#include <string_view>

namespace art {

// One font file, drawn with anti-aliased coverage. Text is ASCII; y grows
// downwards and positions are relative to the baseline.
class Font {
public:
    struct Extent {
        float width = 0; // advance of the whole text, tracking included
        int inkTop = 0;  // topmost inked row, relative to the baseline (negative above)
        int inkBottom = 0; // one past the lowest inked row
    };

    explicit Font(const std::string& path); // throws std::runtime_error
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    Extent measure(std::string_view text, int pixels, float tracking = 0) const;
    void draw(Canvas& canvas, std::string_view text, int pixels, float x, float baseline, Color color,
        float tracking = 0) const;

private:
    struct Face;
    std::unique_ptr<Face> m_face;
};

struct Fonts {
    Font bold;
    Font regular;
};

} // namespace art
