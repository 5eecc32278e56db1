#pragma once

namespace plat {

// Flags of DrawContext::drawText.
namespace TextFlag {
constexpr unsigned Center = 0x1;
constexpr unsigned Right = 0x2;
constexpr unsigned VCenter = 0x4;     // single line only
constexpr unsigned Bottom = 0x8;      // single line only
constexpr unsigned WordBreak = 0x10;  // wrap at blanks to the rectangle's width
constexpr unsigned SingleLine = 0x20; // line breaks do not break
constexpr unsigned NoClip = 0x100;    // not clipped to the rectangle (the context clip still applies)
constexpr unsigned CalcRect = 0x400;  // measure into the rectangle, draw nothing
constexpr unsigned NoPrefix = 0x800;  // '&' is an ordinary character
constexpr unsigned EndEllipsis = 0x8000;
} // namespace TextFlag

} // namespace plat
