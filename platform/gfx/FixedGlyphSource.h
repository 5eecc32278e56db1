#pragma once

#include "platform/gfx/GlyphSource.h"

namespace plat {

// A deterministic font for tests: every printable glyph advances `advance` pixels
// and, except the blank, inks the whole box between the cell top and the baseline
// (advance x ascent) at full coverage. Ascent is size - size / 4; the underline is
// the first row below the baseline.
class FixedGlyphSource final : public GlyphSource {
public:
    FixedGlyphSource(int size, int advance);

    int height() const override { return m_size; }
    int ascent() const override { return m_size - m_size / 4; }
    int underlineOffset() const override { return 0; }

protected:
    Glyph render(char32_t cp) override;

private:
    int m_size;
    int m_advance;
};

} // namespace plat
