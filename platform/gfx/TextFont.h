#pragma once

#include "platform/gfx/FontDescription.h"
#include "platform/gfx/GlyphSource.h"

#include <memory>
#include <string_view>

namespace plat {

// A font as selected into a DrawContext: the description it was asked for plus the
// shared glyph source. Cheap to copy. A default-made TextFont is no font.
class TextFont {
public:
    TextFont() = default;

    // Through the provider in force; no font when the provider refuses the description.
    static TextFont open(const FontDescription& spec);
    // Directly over a source (tests, or a provider's caller).
    TextFont(FontDescription spec, std::shared_ptr<GlyphSource> source);

    bool valid() const { return m_source != nullptr; }
    explicit operator bool() const { return valid(); }

    const FontDescription& spec() const { return m_spec; }
    // Text height: exactly the size asked for.
    int height() const { return m_source ? m_source->height() : 0; }
    int ascent() const { return m_source ? m_source->ascent() : 0; }

    // Sum of whole-pixel advances, no kerning: width(a + b) == width(a) + width(b).
    // Invalid UTF-8 is measured as U+FFFD; control characters are 0 wide.
    int width(std::string_view utf8) const;
    int width(std::u32string_view text) const;
    int advance(char32_t cp) const { return m_source ? m_source->advance(cp) : 0; }

    GlyphSource* source() const { return m_source.get(); }

private:
    FontDescription m_spec;
    std::shared_ptr<GlyphSource> m_source;
};

} // namespace plat
