/*
 * Holds the drawing pieces that several pictures share: a glossy bar, the two-colour wordmark, the
 * television emblem and helpers for placing text. They paint onto the caller's canvas at the
 * caller's coordinates, over whatever is already there, and keep no state. Where a function takes
 * an alpha, it scales the opacity of all its layers, so the same drawing can serve as a logo or a
 * faint watermark.
 */
#include "skins/generator/Theme.h"

#include <cmath>

namespace art::theme {

void glossBar(Canvas& c, Rect r, Color top, Color bottom, bool accent)
{
    const float y0 = static_cast<float>(r.y0), y1 = static_cast<float>(r.y1);
    c.fillRect(r, vgrad(y0, y1, { { 0, top }, { 0.55f, mix(top, bottom, 0.6f) }, { 1, bottom } }));
    const float mid = y0 + (y1 - y0) * 0.5f;
    // The light covers the upper half, rounded up to whole rows: a bar of 27 rows has its middle
    // at 13.5 and gets 14.
    c.fillRect({ r.x0, r.y0, r.x1, static_cast<int>(std::ceil(mid)) },
        vgrad(y0, mid, { { 0, withAlpha(white, 0.16f) }, { 1, withAlpha(white, 0.03f) } }));
    c.fillRect({ r.x0, r.y0, r.x1, r.y0 + 1 }, solid(withAlpha(white, 0.28f)));
    if (accent) {
        // The accent takes the last two rows, a cyan line above a dark one. Callers that centre
        // something in the bar have to leave these rows out.
        c.fillRect({ r.x0, r.y1 - 2, r.x1, r.y1 - 1 }, solid(withAlpha(cyan, 0.85f)));
        c.fillRect({ r.x0, r.y1 - 1, r.x1, r.y1 }, solid(hex(0x07122B)));
    }
}

float wordmarkWidth(const Fonts& fonts, int pixels)
{
    // Added up from the two parts because wordmark places the second at the measured width of the
    // first. The two functions have to agree, or right-aligned and centred words will shift.
    return fonts.bold.measure("Dravik", pixels).width + fonts.bold.measure("TV", pixels).width;
}

void wordmark(Canvas& c, const Fonts& fonts, int pixels, float x, float baseline, float alpha)
{
    const float first = fonts.bold.measure("Dravik", pixels).width;
    if (pixels >= 14) {
        // Both shadows go down before any letters, so the shadow of the second part cannot darken
        // the first.
        fonts.bold.draw(c, "Dravik", pixels, x, baseline + 1, withAlpha(shadow, 0.6f * alpha));
        fonts.bold.draw(c, "TV", pixels, x + first, baseline + 1, withAlpha(shadow, 0.6f * alpha));
    }
    fonts.bold.draw(c, "Dravik", pixels, x, baseline, withAlpha(white, alpha));
    fonts.bold.draw(c, "TV", pixels, x + first, baseline, withAlpha(brandCyan, alpha));
}

void emblem(Canvas& c, float cx, float cy, float size, float alpha)
{
    const float w = size, h = size * 0.72f, r = size * 0.15f;
    const float x0 = cx - w / 2, y0 = cy - h / 2, x1 = cx + w / 2, y1 = cy + h / 2;
    // At least one pixel, so small emblems keep visible lines: a size of 17 would otherwise give
    // about 0.6, while 100 gives 3.5.
    const float stroke = std::max(1.0f, size * 0.035f);

    // antennas first, so the screen's rim covers their feet
    const Point foot { cx, y0 + stroke };
    const Point tipL { cx - size * 0.24f, y0 - size * 0.26f }, tipR { cx + size * 0.20f, y0 - size * 0.30f };
    c.fillShape(shape::segment(foot, tipL, stroke * 0.75f), solid(withAlpha(sky, alpha)));
    c.fillShape(shape::segment(foot, tipR, stroke * 0.75f), solid(withAlpha(sky, alpha)));
    c.fillShape(shape::circle(tipL.x, tipL.y, stroke * 1.5f), solid(withAlpha(brandCyan, alpha)));
    c.fillShape(shape::circle(tipR.x, tipR.y, stroke * 1.5f), solid(withAlpha(brandCyan, alpha)));

    const Sdf screen = shape::roundRect(x0, y0, x1, y1, r);
    // soft glow around the screen
    const float reach = size * 0.35f;
    // Nothing is added inside the screen. At the limit of reach the glow is down to about 0.004,
    // so cutting it off there leaves no visible edge. The added 1 makes up for truncation, as the
    // right and bottom ends are excluded.
    c.fillMask(
        [&](float x, float y) {
            const float d = screen(x, y);
            return d > 0 ? 0.35f * std::exp(-d / (size * 0.08f)) : 0.0f;
        },
        solid(withAlpha(hex(0x3FA0FF), alpha)),
        { static_cast<int>(x0 - reach), static_cast<int>(y0 - reach), static_cast<int>(x1 + reach) + 1,
            static_cast<int>(y1 + reach) + 1 });
    c.fillShape(screen, vgrad(y0, y1, { { 0, withAlpha(hex(0x5AAEFF), alpha) }, { 1, withAlpha(hex(0x173F94), alpha) } }));
    // glass reflection across the upper part
    c.fillShape(shape::intersect(screen, shape::circle(cx - w * 0.1f, y0 - h * 1.1f, h * 1.55f)),
        vgrad(y0, cy, { { 0, withAlpha(white, 0.30f * alpha) }, { 1, withAlpha(white, 0.04f * alpha) } }));
    c.fillShape(shape::outline(screen, stroke / 2), solid(withAlpha(hex(0xDCEBFF), 0.95f * alpha)));

    const float t = size * 0.16f;
    // The tip reaches further from cx than the flat side does, which puts the triangle's weight
    // near the middle of the screen.
    const Sdf play = shape::polygon({ { cx - t * 0.8f, cy - t }, { cx + t * 1.1f, cy }, { cx - t * 0.8f, cy + t } });
    c.fillShape(shape::offset(play, 0, std::max(1.0f, size * 0.02f)), solid(withAlpha(hex(0x0B2260), 0.5f * alpha)));
    c.fillShape(play, solid(withAlpha(white, alpha)));
}

float centredBaseline(const Font& font, std::string_view text, int pixels, float cy)
{
    const Font::Extent e = font.measure(text, pixels);
    // Centres the visible ink and not the line height. With ink from -12 to 0 and cy = 16 the
    // baseline is 22, so the letters span 10 to 22.
    return cy - (e.inkTop + e.inkBottom) / 2.0f;
}

void shadowedText(Canvas& c, const Font& font, std::string_view text, int pixels, float x, float baseline,
    Color color)
{
    // The shadow's strength follows the text's own alpha, so faint text gets a faint shadow.
    font.draw(c, text, pixels, x, baseline + 1, withAlpha(shadow, 0.7f * color.a));
    font.draw(c, text, pixels, x, baseline, color);
}

} // namespace art::theme
