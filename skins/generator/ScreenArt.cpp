/*
 * Paints the larger pictures of the interface, from bars and buttons to the menu and the splash. A
 * function here makes a canvas of the requested size, lays down a background, then adds shapes,
 * highlights, outlines and text on top, and returns it. The order of the calls is the order of the
 * layers, so moving one changes what covers what. Positions are in canvas pixels with y growing
 * downwards, and gradients take their ends in the same coordinates. No state is kept between
 * calls.
 */
#include "skins/generator/Artwork.h"
#include "skins/generator/Theme.h"

#include <cmath>
#include <numbers>

namespace art {

using namespace theme;

namespace {

// The cosine peaks once per tooth around the circle. Adding 0.15, scaling by 2.2 and clamping
// turns the wave into flat tops and valleys: the radius is outer where the cosine exceeds about
// 0.30, inner where it is below -0.15, with steep flanks between. The result is measured along the
// radius, so it is close to a true distance but not exact on the flanks.
Sdf gear(float cx, float cy, float outer, float inner, int teeth)
{
    return [=](float x, float y) {
        const float a = std::atan2(y - cy, x - cx);
        const float tooth = clamp01((std::cos(teeth * a) + 0.15f) * 2.2f);
        return std::hypot(x - cx, y - cy) - (inner + (outer - inner) * tooth);
    };
}

Sdf star(float cx, float cy, float outer, float inner)
{
    // Ten corners 36 degrees apart, starting straight up at -90 degrees. Even ones lie on the
    // outer radius and odd ones on the inner, which gives five points.
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        const float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
        const float r = i % 2 ? inner : outer;
        points.push_back({ cx + r * std::cos(a), cy + r * std::sin(a) });
    }
    return shape::polygon(std::move(points));
}

void titleIcon(Canvas& c, const Fonts& fonts, TitleIcon icon, float cx, float cy, float d)
{
    const float r = d / 2;
    switch (icon) {
    case TitleIcon::help: {
        const Sdf badge = shape::circle(cx, cy, r);
        c.fillShape(badge, vgrad(cy - r, cy + r, { { 0, hex(0x6FD0FF) }, { 1, blue5 } }));
        c.fillShape(shape::outline(badge, 0.6f), solid(hex(0xDCEBFF)));
        const int px = static_cast<int>(std::lround(d * 0.78f));
        // Horizontally the glyph is centred by its measured width, vertically by its ink, which is
        // what centredBaseline uses.
        const float w = fonts.bold.measure("?", px).width;
        fonts.bold.draw(c, "?", px, cx - w / 2, centredBaseline(fonts.bold, "?", px, cy), white);
        break;
    }
    case TitleIcon::settings: {
        // A toothed disc with its hub cut out. The copy moved one pixel down is drawn first, so it
        // shows as a shadow below the wheel and through the lower teeth gaps.
        const Sdf wheel = shape::subtract(gear(cx, cy, r, r * 0.72f, 8), shape::circle(cx, cy, r * 0.3f));
        c.fillShape(shape::offset(wheel, 0, 1), solid(withAlpha(shadow, 0.5f)));
        c.fillShape(wheel, vgrad(cy - r, cy + r, { { 0, hex(0xF2F8FF) }, { 1, hex(0x9FC2EC) } }));
        break;
    }
    case TitleIcon::premium: {
        // A star reaches further up than down from its centre, so it is moved down a little. With
        // r = 10 the outer radius is 10.5 and the centre 0.8 lower, so it spans about -9.7 to +9.3
        // around cy.
        const Sdf s = star(cx, cy + r * 0.08f, r * 1.05f, r * 0.45f);
        c.fillShape(shape::offset(s, 0, 1), solid(withAlpha(shadow, 0.5f)));
        c.fillShape(s, vgrad(cy - r, cy + r, { { 0, hex(0xFFE98F) }, { 1, hex(0xF0A81C) } }));
        c.fillShape(shape::outline(s, 0.45f), solid(hex(0x8A5A00)));
        break;
    }
    case TitleIcon::brand:
        // emblem takes the centre of its screen, and the antennas rise above that, so the centre
        // is lowered to balance the whole figure.
        emblem(c, cx, cy + d * 0.12f, d * 1.05f);
        break;
    }
}

} // namespace

Canvas titleBar(const Fonts& fonts, int width, int height, std::string_view text, TitleIcon icon)
{
    Canvas c(width, height);
    glossBar(c, c.bounds(), hex(0x2D60AE), hex(0x0E2A5C), true);
    // a soft light from the upper right
    c.fillRect(c.bounds(),
        radial(width * 0.88f, 0, width * 0.45f, height * 1.6f,
            { { 0, withAlpha(brandCyan, 0.16f) }, { 1, withAlpha(brandCyan, 0) } }));
    // The bottom two rows belong to the accent lines of glossBar, so contents are centred in the
    // rest. For a height of 34, cy is 16, the icon is 21 pixels across from x = 9, and the text
    // starts at x = 38.
    const float cy = (height - 2) / 2.0f;
    const float d = static_cast<float>(height - 13);
    titleIcon(c, fonts, icon, 9 + d / 2, cy, d);
    const int px = height >= 34 ? 17 : 15;
    const float x = 9 + d + 8, baseline = centredBaseline(fonts.bold, text, px, cy);
    // The brand title draws the two-colour wordmark in place of text, but text still decides the
    // baseline through its ink height.
    if (icon == TitleIcon::brand)
        wordmark(c, fonts, px, x, baseline);
    else
        shadowedText(c, fonts.bold, text, px, x, baseline, white);
    return c;
}

Canvas footer(const Fonts& fonts, int width, int height)
{
    Canvas c(width, height);
    const float h = static_cast<float>(height);
    c.fill(vgrad(0, h, { { 0, hex(0x14346E) }, { 1, hex(0x081634) } }));
    c.fillRect(c.bounds(),
        radial(width / 2.0f, 0, width * 0.45f, h * 1.3f,
            { { 0, withAlpha(brandCyan, 0.14f) }, { 1, withAlpha(brandCyan, 0) } }));
    // Rectangles exclude their right and bottom ends: this fills row 0 with a line brightest in
    // the middle, and the next call fills row 1.
    c.fillRect({ 0, 0, width, 1 }, hgrad(0, static_cast<float>(width),
        { { 0, withAlpha(cyan, 0.15f) }, { 0.5f, withAlpha(cyan, 0.8f) }, { 1, withAlpha(cyan, 0.15f) } }));
    c.fillRect({ 0, 1, width, 2 }, solid(withAlpha(white, 0.07f)));
    // The word grows with the footer, less 7 pixels. A height of 20 gives 13, which is below the
    // size at which wordmark adds a shadow.
    const int px = height - 7;
    const float x = width - 7 - wordmarkWidth(fonts, px);
    wordmark(c, fonts, px, x, centredBaseline(fonts.bold, "DravikTV", px, (height + 1) / 2.0f), 0.6f);
    return c;
}

Canvas wideButton(int width, int height)
{
    Canvas c(width, height);
    // Makes the corners outside the pill opaque black rather than leaving them unpainted.
    c.fill(solid(hex(0x000000)));
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The half-pixel inset matters for the outline, which is centred on this edge: without it half
    // of the line would fall outside the picture.
    const Sdf pill = shape::roundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 8);
    c.fillShape(pill, vgrad(0, h, { { 0, hex(0x63B0FA) }, { 0.5f, hex(0x2E78DC) }, { 1, hex(0x1B55B2) } }));
    // Intersecting with the pill keeps the gloss from spilling over its rounded corners.
    c.fillShape(shape::intersect(pill, shape::roundRect(2, 1.5f, w - 2, h / 2, 6)),
        vgrad(1, h / 2, { { 0, withAlpha(white, 0.30f) }, { 1, withAlpha(white, 0.06f) } }));
    c.fillShape(shape::outline(pill, 0.6f), solid(hex(0xC2E2FF)));
    return c;
}

Canvas actionButton(int width, int height, bool subscribe, bool focused, float iconCentre, int faceWidth,
                    bool sliceColumn)
{
    Canvas c(width, height);
    c.fill(solid(hex(0x000000)));
    // A faceWidth of zero or less means the face fills the picture. Otherwise the face is laid out
    // in its own width and the columns to its right stay black.
    const float w = static_cast<float>(faceWidth > 0 ? faceWidth : width), h = static_cast<float>(height), r = 8;
    // The two buttons face each other: outer corners round, inner ones nearly
    // square, each side closed by its outline, since a gap lies between them.
    // The plain portrait Subscribe button's first column doubles as the
    // interactive guide cell's slice, so that side stays open to the edge.
    // A face narrower than its picture keeps its focus outline inside too.
    const float right = faceWidth > 0 ? w - 0.7f : w - 0.5f;
    // Radii run clockwise from the top left, so Subscribe is rounded on the right and Preview on
    // the left. With sliceColumn the left edge lies at -4, which puts its outline off the canvas
    // and leaves column 0 plain face. For a faceWidth of 60 the right edge is 59.3, so the focused
    // outline, 0.7 to either side, ends at 60.
    Sdf body;
    if (subscribe)
        body = sliceColumn ? shape::roundRect4(-4, 0.5f, right, h - 0.5f, 0, r, r, 0)
                           : shape::roundRect4(0.5f, 0.5f, right, h - 0.5f, 2, r, r, 2);
    else
        body = shape::roundRect4(0.5f, 0.5f, right, h - 0.5f, r, 2, 2, r);

    Color top, bottom;
    if (subscribe) {
        top = focused ? hex(0x55E6C6) : hex(0x2AB89C);
        bottom = focused ? hex(0x12907A) : hex(0x0D665A);
    } else {
        top = focused ? hex(0x6CB8FF) : hex(0x3F82D6);
        bottom = focused ? hex(0x2A6FD6) : hex(0x1C4A96);
    }
    c.fillShape(body, vgrad(0, h, { { 0, top }, { 0.5f, mix(top, bottom, 0.55f) }, { 1, bottom } }));
    // The gloss rectangle is wider than the face by 8 on both sides, which puts its own rounded
    // corners outside, so the body alone shapes the sides.
    c.fillShape(shape::intersect(body, shape::roundRect(-8, 1.5f, w + 8, h / 2, 6)),
        vgrad(1, h / 2, { { 0, withAlpha(white, focused ? 0.30f : 0.20f) }, { 1, withAlpha(white, 0.04f) } }));
    if (focused) {
        c.fillShape(shape::outline(body, 0.7f), solid(hex(0xEAF6FF)));
    } else {
        // The resting outline is derived from the bottom colour, so it follows the button's hue.
        c.fillShape(shape::outline(body, 0.55f), solid(darken(bottom, 0.35f)));
        // the top light stays inside the face, off the rounded corners
        c.fillShape(shape::intersect(body, shape::roundRect(-8, 1, w + 8, 2, 0)),
            solid(withAlpha(lighten(top, 0.5f), 0.55f)));
    }

    // glyph: a ringed play triangle (Preview) or plus (Subscribe)
    const float cy = h / 2, gr = 5.6f;
    // The glyph has a fixed size and does not scale with the button. iconCentre gives its x
    // position, and it is centred vertically.
    c.fillShape(shape::outline(shape::circle(iconCentre, cy, gr), 0.7f), solid(withAlpha(white, 0.92f)));
    if (subscribe) {
        c.fillShape(shape::unite(shape::segment({ iconCentre - 2.6f, cy }, { iconCentre + 2.6f, cy }, 0.8f),
                        shape::segment({ iconCentre, cy - 2.6f }, { iconCentre, cy + 2.6f }, 0.8f)),
            solid(white));
    } else {
        // The triangle reaches 3.0 right but 1.8 left of the centre, since its weight lies near
        // the flat side. Its centroid is then just 0.2 left of the ring's centre.
        c.fillShape(shape::polygon({ { iconCentre - 1.8f, cy - 2.9f }, { iconCentre + 3.0f, cy },
                        { iconCentre - 1.8f, cy + 2.9f } }),
            solid(white));
    }
    return c;
}

Canvas menuBackground(const Fonts& fonts, int width, int height)
{
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Needed under the glow, which fades to zero alpha and would otherwise leave the sides
    // unpainted.
    c.fill(solid(edge));
    // The glow dies out before the left and right edges: the scroll arrows
    // and the highlight bar's rounded ends sit on the plain edge colour.
    c.fill(radial(w / 2, h * 0.56f, w * 0.5f, h * 0.62f,
        { { 0, hex(0x1A3B7A) }, { 0.5f, hex(0x0E2150) }, { 1, withAlpha(edge, 0) } }));
    // At an alpha of 0.07 the emblem is a faint watermark behind the menu.
    emblem(c, w / 2, h * 0.6f, std::min(w, h) * 0.45f, 0.07f);
    glossBar(c, { 0, 0, width, 22 }, hex(0x24508F), hex(0x0C2350), true);
    const int px = 13;
    // The bar is 22 rows high with two accent rows at the bottom, hence a centre of 10. The width
    // has to come from wordmarkWidth, which adds up the two parts as wordmark places them.
    wordmark(c, fonts, px, (w - wordmarkWidth(fonts, px)) / 2, centredBaseline(fonts.bold, "DravikTV", px, 10));
    return c;
}

Canvas menuFocus(int width, int height)
{
    Canvas c(width, height);
    c.fill(solid(edge));
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Sdf pill = shape::roundRect(3.5f, 1.5f, w - 3.5f, h - 1.5f, 7);
    // A halo outside the pill, strongest at the edge: 0.45 there and about 0.17 at 1.2 pixels
    // away. The pill's 3.5-pixel side margins leave room for it.
    c.fillMask([&](float x, float y) { const float d = pill(x, y); return d > 0 ? 0.45f * std::exp(-d / 1.2f) : 0.0f; },
        solid(brandCyan), c.bounds());
    c.fillShape(pill, vgrad(1.5f, h - 1.5f, { { 0, hex(0xF6FAFF) }, { 0.5f, hex(0xD3E6FB) }, { 1, hex(0xA9CAEF) } }));
    c.fillShape(shape::intersect(pill, shape::roundRect(4, 2, w - 4, h / 2, 6)), solid(withAlpha(white, 0.35f)));
    c.fillShape(shape::outline(pill, 0.55f), solid(hex(0x7FB2F0)));
    return c;
}

Canvas splash(const Fonts& fonts, int width, int height)
{
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Both limits are applied so that the emblem fits wide and tall screens. For 240 by 320 the
    // size is 86.4, the word 35 pixels and the tagline 12.
    const float size = std::min(w * 0.36f, h * 0.34f);
    const int wordPx = static_cast<int>(std::lround(std::min(w * 0.145f, size * 0.6f)));
    const int tagPx = std::max(9, static_cast<int>(std::lround(wordPx * 0.34f)));
    const std::string_view tagline = "MOBILE TELEVISION";

    // The texts are measured before anything is drawn, because the vertical layout needs their ink
    // heights.
    const Font::Extent word = fonts.bold.measure("DravikTV", wordPx);
    const Font::Extent tag = fonts.regular.measure(tagline, tagPx, 1.6f);
    // The antenna and screen fractions mirror the proportions inside emblem. If those change,
    // these have to follow or the stack will be off centre.
    const float antenna = size * 0.32f, screenH = size * 0.72f, gap1 = size * 0.24f, gap2 = wordPx * 0.5f;
    const float stack = antenna + screenH + gap1 + (word.inkBottom - word.inkTop) + gap2 + (tag.inkBottom - tag.inkTop);
    const float top = (h - 12 - stack) / 2; // the progress bar runs along the bottom 10 rows
    const float cy = top + antenna + screenH / 2;

    c.fill(radial(w / 2, cy, w * 0.95f, h * 0.85f, { { 0, hex(0x1F4A96) }, { 0.45f, hex(0x0E2556) }, { 1, hex(0x040A1A) } }));
    // Five rings around the screen, growing from 0.85 to 2.29 times the size while their alpha
    // falls from 0.12 to 0.024.
    for (int k = 0; k < 5; ++k) {
        const float radius = size * (0.85f + 0.36f * k);
        c.fillShape(shape::outline(shape::circle(w / 2, cy, radius), 0.55f),
            solid(withAlpha(brandCyan, 0.12f * (1.0f - k / 5.0f))));
    }
    // scan lines
    for (int y = 1; y < height; y += 2)
        c.shade({ 0, y, width, y + 1 }, 0.955f);

    // Drawn after the scan lines, so the emblem and the texts are not darkened by them.
    emblem(c, w / 2, cy, size);
    // inkTop is relative to the baseline and negative above it, so subtracting it puts the top of
    // the letters, not the baseline, gap1 below the screen.
    const float wordBaseline = cy + screenH / 2 + gap1 - word.inkTop;
    wordmark(c, fonts, wordPx, (w - word.width) / 2, wordBaseline);
    const float tagBaseline = wordBaseline + word.inkBottom + gap2 - tag.inkTop;
    // The final 1.6 must equal the value given to measure above, or the line would not be centred.
    fonts.regular.draw(c, tagline, tagPx, (w - tag.width) / 2, tagBaseline, withAlpha(hex(0x9CC2F2), 0.95f), 1.6f);
    return c;
}

Canvas activityBackground(const Fonts& fonts, int width, int height, bool logo)
{
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The gradient starts at 27 because the gloss bar covers the rows above.
    c.fill(vgrad(27, h, { { 0, hex(0x0D1C3E) }, { 1, hex(0x050B1C) } }));
    c.fillRect(c.bounds(), radial(w / 2, h * 0.62f, w * 0.6f, h * 0.6f,
                               { { 0, withAlpha(hex(0x1A3B7A), 0.55f) }, { 1, withAlpha(hex(0x1A3B7A), 0) } }));
    glossBar(c, { 0, 0, width, 27 }, hex(0x2A5AA0), hex(0x0F2752), true);

    // The chip and the slot have fixed positions inside the 27-row bar, whatever the size of the
    // picture.
    const Sdf chip = shape::roundRect(1.5f, 4.5f, 16.5f, 21.5f, 3);
    c.fillShape(chip, solid(withAlpha(hex(0x081531), 0.9f)));
    c.fillShape(shape::outline(chip, 0.5f), solid(hex(0x4A78C0)));
    const Sdf slot = shape::roundRect(19.5f, 1.5f, 57.5f, 24.5f, 3);
    c.fillShape(slot, solid(withAlpha(hex(0x0A1838), 0.55f)));
    c.fillShape(shape::outline(slot, 0.5f), solid(withAlpha(hex(0x3A64A8), 0.6f)));

    if (logo) {
        const int px = 15;
        // The logo is laid out from the right: a margin of 10, the word, then the emblem centred
        // 16 pixels left of it. The emblem is 17 wide, which leaves a gap of 7.5.
        const float ww = wordmarkWidth(fonts, px);
        const float baseline = h - 15;
        wordmark(c, fonts, px, w - 10 - ww, baseline, 0.85f);
        emblem(c, w - 10 - ww - 16, baseline - 6, 17, 0.85f);
    }
    return c;
}

} // namespace art
