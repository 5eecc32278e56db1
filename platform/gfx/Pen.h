#pragma once

#include "platform/gfx/Color.h"

namespace plat {

// Lines are one pixel wide; a null pen draws nothing.
struct Pen {
    enum class Style { Solid, Null };
    Color color = 0;
    Style style = Style::Solid;
    friend bool operator==(const Pen&, const Pen&) = default;
};

} // namespace plat
