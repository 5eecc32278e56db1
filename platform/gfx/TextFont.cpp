/*
 * Opens fonts through the current provider and measures text by adding up glyph advances, which
 * renders glyphs not yet cached.
 */
#include "platform/gfx/TextFont.h"

#include "platform/gfx/FontProvider.h"
#include "platform/gfx/Utf8.h"

namespace plat {

TextFont TextFont::open(const FontDescription& spec)
{
    return TextFont(spec, FontProvider::current().open(spec));
}

TextFont::TextFont(FontDescription spec, std::shared_ptr<GlyphSource> source)
    : m_spec(std::move(spec))
    , m_source(std::move(source))
{
}

int TextFont::width(std::string_view utf8) const
{
    if (!m_source)
        return 0;
    // ASCII needs no decoding; most of what is measured is ASCII.
    int w = 0;
    for (char c : utf8) {
        // The sum so far is dropped and the whole text measured again, since a multi-byte
        // character must be decoded as one.
        if (static_cast<unsigned char>(c) >= 0x80)
            return width(decodeUtf8(utf8));
        w += m_source->advance(static_cast<unsigned char>(c));
    }
    return w;
}

int TextFont::width(std::u32string_view text) const
{
    if (!m_source)
        return 0;
    int w = 0;
    for (char32_t c : text)
        w += m_source->advance(c);
    return w;
}

} // namespace plat
