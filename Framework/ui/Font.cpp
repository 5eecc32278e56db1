/*
 * Opens a font for a window from a face name, a size and style bits, once per object: after a
 * success create() refuses, after a failure it may be called again.
 */
#include "Framework/ui/Font.h"

bool Font::create(const std::string& face, int size, int flags, plat::WindowId owner)
{
    if (fontHandle.valid() || owner == 0)
        return false;
    plat::FontDescription spec;
    spec.face = face.substr(0, kMaxFaceLength);
    spec.size = size;
    spec.weight = (flags & kBold) != 0 ? 700 : 400;
    spec.italic = (flags & kItalic) != 0;
    spec.underline = (flags & kUnderline) != 0;
    // Kept even if opening fails, unlike the handle, window and height.
    logFont = spec;
    plat::TextFont made = plat::TextFont::open(spec);
    if (!made.valid())
        return false;
    fontHandle = std::move(made);
    window = owner;
    textHeight = fontHandle.height();
    return true;
}
