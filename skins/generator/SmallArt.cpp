/*
 * Draws the small pieces of the interface: one-pixel-wide columns, list icons, arrows, check boxes
 * and progress bars. Most are painted back to front on a canvas that is first filled completely.
 * List icons instead start on an unfilled canvas, and keyed then turns their soft coverage into
 * pixels that are either opaque or the key colour. cylonHead builds on the picture from
 * progressTrack, so a change to the track also changes the head.
 */
#include "skins/generator/Artwork.h"
#include "skins/generator/Theme.h"

#include <cmath>
#include <numbers>

namespace art {

using namespace theme;

namespace {

// In guideSlice, top and bottom are the ends of the gradient, highlight is the first row and
// separator the last.
struct SliceColours {
    Color top, bottom, highlight, separator;
};

// The help tells subscribers to buy "channels shaded in blue": premium cells
// are plainly blue, ordinary ones a neutral grey.
SliceColours sliceColours(Cell cell)
{
    switch (cell) {
    case Cell::normal:
        return { hex(0x3A3D44), hex(0x24262B), hex(0x52555D), hex(0x0F1013) };
    case Cell::premium:
        return { hex(0x2A5FB8), hex(0x173C82), hex(0x4A7FD6), hex(0x081A40) };
    case Cell::highlight:
        return { hex(0x7D818B), hex(0x55585F), hex(0xB9BCC4), hex(0x25272B) };
    case Cell::premiumHighlight:
        return { hex(0x4C9CF5), hex(0x1F5CC0), hex(0xA6D3FF), hex(0x0B2A66) };
    }
    return {};
}

// Opaque over `backdrop` where the drawing covers at least half a pixel,
// the key colour elsewhere: keyed copies have no partial pixels.
Canvas keyed(const Canvas& drawing, Color backdrop)
{
    Canvas out(drawing.width(), drawing.height());
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            const Color p = drawing.pixel(x, y);
            // The drawing's alpha is its coverage here, so edge pixels below one half are dropped
            // entirely.
            if (p.a < 0.5f) {
                out.setPixel(x, y, listIconKey);
                continue;
            }
            // Blends the remaining edge pixels with the backdrop: at alpha 0.75 the result is
            // three quarters icon and one quarter backdrop. The edge thus looks smooth on that
            // background although no alpha is left.
            Color c = mix(backdrop, withAlpha(p, 1), p.a);
            c.a = 1;
            out.setPixel(x, y, c);
        }
    }
    return out;
}

// Coordinates are fixed and not scaled. With its outline the folder reaches about x = 24.9 and y =
// 19.4, so a canvas of 25 by 20 holds it whole.
void folderIcon(Canvas& c)
{
    const Color outlineColour = hex(0x5A360A);
    const Sdf tab = shape::roundRect(1.5f, 1.5f, 11.5f, 7.5f, 1.5f);
    const Sdf back = shape::roundRect(1.5f, 3.5f, 23.5f, 18.5f, 2.0f);
    const Sdf flap = shape::polygon({ { 4.5f, 7.5f }, { 24.0f, 7.5f }, { 22.0f, 18.5f }, { 1.5f, 18.5f } });
    // Joined into one shape so that the dark outline follows the silhouette and not the seams
    // between the parts. The fills drawn next cover the inner half of that outline.
    const Sdf body = shape::unite(shape::unite(tab, back), flap);
    c.fillShape(shape::outline(body, 0.9f), solid(outlineColour));
    c.fillShape(shape::unite(tab, back), vgrad(2, 18, { { 0, hex(0xE9A93A) }, { 1, hex(0xB97818) } }));
    c.fillShape(flap, vgrad(8, 18, { { 0, hex(0xFFE394) }, { 1, hex(0xF1B13E) } }));
    c.fillShape(shape::segment({ 5.5f, 9.0f }, { 22.5f, 9.0f }, 0.45f), solid(withAlpha(white, 0.7f)));
    // Drawn last to separate the flap from the back, which the common outline does not do.
    c.fillShape(shape::outline(flap, 0.45f), solid(withAlpha(hex(0x8A5510), 0.8f)));
}

void clipIcon(Canvas& c)
{
    const Sdf body = shape::roundRect(1.0f, 1.0f, 22.0f, 17.0f, 2.0f);
    c.fillShape(body, vgrad(1, 17, { { 0, hex(0x2A3246) }, { 1, hex(0x121826) } }));
    c.fillShape(shape::outline(body, 0.6f), solid(hex(0x7F9CCF)));
    // Film perforations at x = 3, 7, 11, 15 and 19, two pixels square, in rows 3 to 4 and 13 to
    // 14. The blue frame fills rows 6 to 11 between them.
    for (int i = 0; i < 5; ++i) {
        const float x = 3.0f + i * 4.0f;
        c.fillRect({ static_cast<int>(x), 3, static_cast<int>(x) + 2, 5 }, solid(hex(0xC9D6EE)));
        c.fillRect({ static_cast<int>(x), 13, static_cast<int>(x) + 2, 15 }, solid(hex(0xC9D6EE)));
    }
    c.fillRect({ 3, 6, 20, 12 }, vgrad(6, 12, { { 0, hex(0x4C9CF5) }, { 1, hex(0x1A4FA8) } }));
    c.fillShape(shape::polygon({ { 9.5f, 6.8f }, { 14.8f, 9.0f }, { 9.5f, 11.2f } }), solid(white));
}

void genericIcon(Canvas& c)
{
    // The antennas and the stand come before the screen, which covers their inner ends: the
    // antennas meet at y = 5 and the screen starts at y = 4.
    c.fillShape(shape::segment({ 11.5f, 5.0f }, { 6.5f, 1.2f }, 0.75f), solid(sky));
    c.fillShape(shape::segment({ 11.5f, 5.0f }, { 16.5f, 1.2f }, 0.75f), solid(sky));
    c.fillShape(shape::roundRect(7.5f, 16.0f, 15.5f, 19.0f, 1.0f), solid(hex(0x7F9CCF)));
    const Sdf screen = shape::roundRect(1.0f, 4.0f, 22.0f, 17.0f, 2.5f);
    c.fillShape(screen, vgrad(4, 17, { { 0, hex(0x5AAEFF) }, { 1, hex(0x173F94) } }));
    // A large circle centred above the icon. It reaches down to y = 8, which gives the reflection
    // a curved lower edge.
    c.fillShape(shape::intersect(screen, shape::circle(9.0f, -9.0f, 17.0f)), solid(withAlpha(white, 0.22f)));
    c.fillShape(shape::outline(screen, 0.7f), solid(hex(0xDCEBFF)));
}

void backIcon(Canvas& c)
{
    const Point top { 9.5f, 2.5f }, tip { 3.0f, 9.5f }, bottom { 9.5f, 16.5f };
    // The same arrow with a wider stroke, drawn first. Half widths of 2.7 and 1.8 leave a dark rim
    // of 0.9 around the light one.
    c.fillShape(shape::unite(shape::segment(top, tip, 2.7f), shape::segment(tip, bottom, 2.7f)), solid(hex(0x0A1631)));
    c.fillShape(shape::unite(shape::segment(top, tip, 1.8f), shape::segment(tip, bottom, 1.8f)),
        vgrad(1, 18, { { 0, hex(0xF2F8FF) }, { 1, sky } }));
}

} // namespace

Canvas divider(Tone tone, bool light)
{
    Color top, bottom;
    // For either tone, light picks between a bright and a dark line of the same hue.
    switch (tone) {
    case Tone::blue:
        top = light ? hex(0x5C88CC) : hex(0x0B1A3C);
        bottom = light ? hex(0x3A62A4) : hex(0x061028);
        break;
    case Tone::grey:
        top = light ? hex(0x9AA0B4) : hex(0x202229);
        bottom = light ? hex(0x70768A) : hex(0x15171C);
        break;
    case Tone::purple:
        top = light ? hex(0xBC98F6) : hex(0x2C1256);
        bottom = light ? hex(0x8E66D6) : hex(0x1C0A3A);
        break;
    }
    Canvas c(1, 26);
    // A light divider starts brighter and falls to top within 8% of 25, or 2 pixels. In a dark one
    // the first two stops are equal, so it starts flat.
    c.fill(vgrad(0, 25, { { 0, light ? lighten(top, 0.25f) : top }, { 0.08f, top }, { 1, bottom } }));
    c.setPixel(0, 25, darken(bottom, 0.45f));
    return c;
}

Canvas guideSlice(Cell cell)
{
    const SliceColours s = sliceColours(cell);
    Canvas c(1, 26);
    // The gradient runs from 1 to 25 because the first and last rows are overwritten below.
    c.fill(vgrad(1, 25, { { 0, s.top }, { 0.5f, mix(s.top, s.bottom, 0.6f) }, { 1, s.bottom } }));
    c.setPixel(0, 0, s.highlight);
    c.setPixel(0, 25, s.separator);
    return c;
}

Canvas listIcon(ListIcon kind, int width, int height)
{
    // Left unfilled on purpose, since keyed decides by alpha which pixels belong to the icon.
    // Width and height set the canvas but do not scale the drawing.
    Canvas drawing(width, height);
    switch (kind) {
    case ListIcon::folder:
        folderIcon(drawing);
        break;
    case ListIcon::clip:
        clipIcon(drawing);
        break;
    case ListIcon::generic:
        genericIcon(drawing);
        break;
    case ListIcon::back:
        backIcon(drawing);
        break;
    }
    // The icons sit on the guide's channel column.
    return keyed(drawing, hex(0x10244A));
}

Canvas scrollArrow(bool up)
{
    Canvas c(13, 7);
    c.fill(solid(edge));
    const float tipY = up ? 0.6f : 6.4f, baseY = up ? 6.4f : 0.6f;
    // The gradient goes from tip to base, so the tip is the light end both ways. For a down arrow
    // its start, 6.4, lies below its end, 0.6.
    c.fillShape(shape::polygon({ { 0.6f, baseY }, { 6.5f, tipY }, { 12.4f, baseY } }),
        vgrad(tipY, baseY, { { 0, hex(0xBFE3FF) }, { 1, blue5 } }));
    return c;
}

Canvas checkBox(bool checked)
{
    Canvas c(22, 22);
    c.fill(solid(hex(0x000000)));
    const Sdf box = shape::roundRect(1.5f, 1.5f, 20.5f, 20.5f, 4.0f);
    if (checked)
        c.fillShape(box, vgrad(2, 20, { { 0, hex(0x5AA8F8) }, { 1, hex(0x1E58B8) } }));
    else
        c.fillShape(box, vgrad(2, 20, { { 0, hex(0x17305C) }, { 1, hex(0x0A1631) } }));
    // The circle reaches down to y = 8, so the reflection covers the upper part of the box and is
    // fainter when unchecked.
    c.fillShape(shape::intersect(box, shape::circle(11, -14, 22)), solid(withAlpha(white, checked ? 0.22f : 0.08f)));
    c.fillShape(shape::outline(box, 0.65f), solid(checked ? hex(0xCBE6FF) : hex(0x6FA8F0)));
    if (checked) {
        const Point a { 6.0f, 11.5f }, b { 9.5f, 15.0f }, d { 16.2f, 7.0f };
        // A short stroke down to b and a long one up from it, united so that the joint is one
        // shape. The shifted dark copy goes underneath as a shadow.
        const Sdf mark = shape::unite(shape::segment(a, b, 1.55f), shape::segment(b, d, 1.55f));
        c.fillShape(shape::offset(mark, 0, 0.9f), solid(withAlpha(hex(0x0B2A66), 0.6f)));
        c.fillShape(mark, solid(white));
    }
    return c;
}

Canvas progressTrack(int width, int height)
{
    Canvas c(width, height);
    c.fill(vgrad(0, static_cast<float>(height), { { 0, hex(0x040916) }, { 1, hex(0x11224A) } }));
    // A darker first row and a lighter last row make the track look sunken.
    c.fillRect({ 0, 0, width, 1 }, solid(hex(0x02050D)));
    c.fillRect({ 0, height - 1, width, height }, solid(hex(0x22406F)));
    return c;
}

Canvas progressFill(int width, int height)
{
    Canvas c(width, height);
    const float h = static_cast<float>(height);
    // The stops at 0.45 and 0.55 lie close together, which makes a quick change of tone across the
    // middle, like a gloss edge.
    c.fill(vgrad(0, h,
        { { 0, hex(0xA6E6FF) }, { 0.45f, hex(0x44A9F6) }, { 0.55f, hex(0x2478DE) }, { 1, hex(0x1A5CC0) } }));
    // slanted light bands, so the bar reads as moving
    c.fillMask(
        [](float x, float y) {
            // x - y is constant along a diagonal, so the bands slant at 45 degrees. They repeat
            // every 10 pixels and their strength runs from 0 to 0.10.
            return 0.10f * (0.5f + 0.5f * std::sin((x - y) * std::numbers::pi_v<float> / 5.0f));
        },
        solid(white), c.bounds());
    c.fillRect({ 0, 0, width, 1 }, solid(hex(0xD2F2FF)));
    c.fillRect({ 0, height - 1, width, height }, solid(hex(0x0F3F8C)));
    return c;
}

Canvas cylonHead(int width, int height, bool headLeft)
{
    // The head travels over the track, so its ends are the track itself.
    Canvas c = progressTrack(width, height);
    const float head = headLeft ? 3.5f : width - 3.5f;
    // The tail fades to nothing exactly at the far end: for a width of 40 the head is 3.5 from its
    // side and the tail 36.5 long.
    const float length = width - 3.5f;
    const float mid = height / 2.0f;
    c.fillMask(
        [=](float x, float y) {
            const float along = headLeft ? x - head : head - x; // > 0 towards the tail
            // Ahead of the head the light drops off within a few pixels, to about 0.002 at the
            // edge. Behind it the fade is slow. The max keeps the base of pow from going negative,
            // which would give NaN.
            const float strength = along < 0 ? std::exp(-along * along / 2.0f)
                                             : std::pow(std::max(0.0f, 1.0f - along / length), 1.7f);
            // Dims the light above and below the middle: 3 pixels away about 0.28 of it is left.
            const float across = std::exp(-((y - mid) * (y - mid)) / 7.0f);
            return strength * across;
        },
        [=](float x, float) {
            // The colour changes from white at the head to light blue 5 pixels away on both sides,
            // and stays blue along the tail.
            const float along = std::abs(x - head);
            return mix(white, hex(0x4FC3F7), clamp01(along / 5.0f));
        },
        c.bounds());
    return c;
}

} // namespace art
