// Text from outside (names, descriptions, messages): UTF-8 decoding, then the
// layout and drawing of it with the real fonts. The first byte chooses the
// flags and size, the second the box's width.
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextFlags.h"
#include "platform/gfx/TextFont.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/Utf8.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string_view>

// Takes two control bytes off the input and treats the rest as text: it is decoded and checked,
// then laid out and drawn with one font, width and set of flags. Inputs under two bytes are passed
// over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const unsigned choice = data[0];
    // Even widths from 0 to 510, so the box can be empty or far wider than the 96-pixel surface.
    const int width = data[1] * 2;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    const std::u32string decoded = plat::decodeUtf8(text);
    for (char32_t c : decoded)
        fuzz::check(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF), "a decoded character is no code point");
    // Compares decoded forms, not bytes, since malformed input need not encode back to the bytes
    // it came from.
    fuzz::check(plat::decodeUtf8(plat::encodeUtf8(decoded)) == decoded, "encoded text decodes as another");

    unsigned flags = 0;
    flags |= choice & 0x01 ? plat::TextFlag::Center : 0;
    flags |= choice & 0x02 ? plat::TextFlag::Right : 0;
    flags |= choice & 0x10 ? plat::TextFlag::WordBreak : 0;
    flags |= choice & 0x20 ? plat::TextFlag::SingleLine : 0;
    flags |= choice & 0x40 ? plat::TextFlag::NoPrefix : 0;
    flags |= choice & 0x80 ? plat::TextFlag::EndEllipsis : 0;
    plat::FontDescription spec;
    // Bits 0x04 and 0x08 give sizes 10, 14, 18 and 22; 0x04 also sets the weight, so 14 and 22 are
    // bold.
    spec.size = 10 + static_cast<int>(choice & 0x0C);
    spec.weight = choice & 0x04 ? 700 : 400;
    const plat::TextFont font = plat::TextFont::open(spec);
    fuzz::check(font.valid(), "the font does not open");

    const plat::TextLayout layout(text, font, width, flags);
    if (flags & plat::TextFlag::SingleLine)
        fuzz::check(layout.lines().size() == 1, "a single line laid out as several");
    for (const plat::TextLayout::Line& line : layout.lines())
        for (std::size_t i : line.underlined)
            fuzz::check(i < line.text.size(), "an underline is past its line");

    // Made once and kept between inputs, so earlier drawing stays on it; nothing here reads the
    // pixels.
    static plat::Surface surface(96, 48);
    plat::DrawContext dc(surface);
    dc.setFont(font);
    plat::Rect box{0, 0, width, 48};
    dc.drawText(text, box, flags);
    return 0;
}
