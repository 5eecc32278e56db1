#pragma once

#include "platform/gfx/TextFont.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The lines drawText would draw: prefix '&' handled, line breaks, word wrap and
// end ellipsis applied. Widths are in the font's whole-pixel advances.
class TextLayout {
public:
    struct Line {
        std::u32string text;
        std::vector<std::size_t> underlined; // indices into text marked by a '&' prefix
        int width = 0;
    };

    // `maxWidth` is the rectangle's width; it matters only with word break or ellipsis.
    // Without SingleLine: CR, LF and CRLF end lines; a final break adds no empty line,
    // so "" gives no line. With SingleLine there is always exactly one line.
    TextLayout(std::string_view utf8, const TextFont& font, int maxWidth, unsigned flags);

    const std::vector<Line>& lines() const { return m_lines; }
    int widest() const;

private:
    std::vector<Line> m_lines;
};

} // namespace plat
