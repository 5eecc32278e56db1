#pragma once

#include "platform/core/Message.h"
#include "platform/gfx/FontDescription.h"
#include "platform/gfx/TextFont.h"

#include <string>

// One font made from a face name, a cell height in pixels and style flags,
// with the height of its text. Style flags: 1 bold, 2 italic, 4 underline.
class Font {
public:
    static constexpr int kBold = 1;
    static constexpr int kItalic = 2;
    static constexpr int kUnderline = 4;
    static constexpr std::size_t kMaxFaceLength = 31;

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False when the font exists already (it is kept), without a window, or
    // when the platform cannot make it.
    bool create(const std::string& face, int size, int flags, plat::WindowId window);

    // Invalid until create() succeeds.
    const plat::TextFont& getFont() const { return fontHandle; }
    int getHeight() const { return textHeight; }
    // What the font was asked for (the face cut to kMaxFaceLength).
    const plat::FontDescription& getLogFont() const { return logFont; }

private:
    plat::TextFont fontHandle;
    int textHeight = 0;
    plat::FontDescription logFont;
    plat::WindowId window = 0;
};
