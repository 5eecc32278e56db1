#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/TextFont.h"

#include <optional>

namespace plat {

enum class BackgroundMode {
    Transparent, // text draws only its glyphs
    Opaque,      // each text line's box is first filled with the background colour
};

// Everything selectable into a DrawContext, as saved and restored together.
struct DrawState {
    std::optional<Rect> clip; // none: the whole surface; an empty rect clips everything
    TextFont font;
    Color textColor = 0x000000;
    Color backgroundColor = 0xFFFFFF;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    Pen pen;
    Point position; // current point of moveTo / lineTo
};

} // namespace plat
