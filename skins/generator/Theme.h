#pragma once

#include "skins/generator/Canvas.h"
#include "skins/generator/Font.h"

#include <string_view>

// The skin's one look: deep navy surfaces, blue gloss bars with a cyan
// accent line, ice-white where the toolkit draws black text.
namespace art::theme {

inline const Color navy0 = hex(0x050B1C); // deepest background
inline const Color navy1 = hex(0x0A1631);
inline const Color navy2 = hex(0x102449);
inline const Color blue3 = hex(0x1A3A6E);
inline const Color blue4 = hex(0x2856A0);
inline const Color blue5 = hex(0x3A7BD5);
inline const Color sky = hex(0x8FC4FF);   // arrows, glyphs on dark
inline const Color cyan = hex(0x3FB6FF);  // accent lines
inline const Color brandCyan = hex(0x4FC3F7); // the "TV" of the wordmark
inline const Color ice = hex(0xE6EFFC);   // light panels under black text
inline const Color iceShadow = hex(0xB5CAEA);
inline const Color edge = hex(0x060C1D);  // screen edges, behind the scroll arrows
inline const Color white = hex(0xFFFFFF);
inline const Color shadow = hex(0x020614);

// A glossy horizontal bar over r: gradient, a soft gloss on the upper half,
// a light top line; `accent` adds the cyan line along the bottom.
void glossBar(Canvas& c, Rect r, Color top, Color bottom, bool accent);

// "Dravik" in white and "TV" in the brand cyan. x is the left edge.
float wordmarkWidth(const Fonts& fonts, int pixels);
void wordmark(Canvas& c, const Fonts& fonts, int pixels, float x, float baseline, float alpha = 1.0f);

// The brand emblem: a rounded TV screen with a play triangle and antennas.
// size is the screen's width; (cx, cy) the screen's centre.
void emblem(Canvas& c, float cx, float cy, float size, float alpha = 1.0f);

// Baseline that centres the ink of `text` vertically on cy.
float centredBaseline(const Font& font, std::string_view text, int pixels, float cy);

// Text with a one-pixel drop shadow below it.
void shadowedText(Canvas& c, const Font& font, std::string_view text, int pixels, float x, float baseline,
    Color color);

} // namespace art::theme
