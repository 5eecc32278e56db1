/*
 * Draws the border pieces that surround the guide grid. framePiece looks up the measurements of a
 * layout, paints the requested piece on a transparent canvas the size of the whole view, in view
 * coordinates, and crops out the piece's rectangle. Because neighbouring pieces share coordinates
 * and colours, patterns that cross a seam line up, such as the time strip that begins in the top
 * piece and ends in the translucent one below it. Changing a measurement that sets a piece's size
 * also means changing its row in the catalogue.
 */
#include "skins/generator/Artwork.h"
#include "skins/generator/Theme.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

using namespace theme;

namespace {

// Where the guide view puts its pieces and its text in each layout, so the
// art can leave light panels under the black channel numbers and time
// labels and line up with the rows.
struct FrameGeometry {
    // Field order matters, as geometry() fills the struct by position. In each layout bottomAlphaW
    // is width less rightW and rightAlphaW, for example 240 - 12 - 6 = 222 in portrait, so the
    // piece ends where the right bezel begins. topAlphaW follows the same rule except in the mini
    // layouts, where it is 0.
    int width, height;
    bool mini;
    int topH, topAlphaW, topAlphaH;
    int leftW, leftH, leftAlphaW;
    int rightW, rightH, rightAlphaW;
    int bottomH, bottomAlphaW, bottomAlphaH;
    int rowX, rowY, programWidth, columns;
    int headerY, crumbY, crumbH, descY, descH;

    int frameY() const { return mini ? 0 : topH; }
    // The time labels are 10-pixel text centred in the 8-pixel header box at
    // headerY, drawn over the first row where the two overlap: the strip is
    // that box and a dark line above it, so it hides no more of the row.
    int rulerTop() const { return headerY - 1; }
    int rulerBottom() const { return headerY + 8; }
};

FrameGeometry geometry(FrameLayout layout)
{
    switch (layout) {
    case FrameLayout::portrait:
        return { 240, 268, false, 104, 222, 8, 57, 153, 14, 12, 153, 6, 11, 222, 10, 57, 101, 172, 2, 98, 82, 15, 28, 48 };
    case FrameLayout::landscape:
        return { 320, 188, false, 68, 305, 10, 58, 106, 9, 12, 107, 3, 13, 305, 9, 59, 72, 252, 3, 67, 52, 15, 17, 28 };
    case FrameLayout::square320:
        return { 320, 250, false, 100, 304, 10, 58, 137, 13, 12, 137, 4, 13, 304, 9, 59, 108, 252, 3, 99, 85, 15, 27, 47 };
    case FrameLayout::square240:
        return { 240, 188, false, 75, 224, 8, 58, 101, 9, 12, 101, 4, 12, 224, 9, 59, 77, 168, 2, 69, 52, 15, 16, 32 };
    case FrameLayout::miniPortrait:
        return { 240, 88, true, 0, 0, 0, 57, 77, 14, 12, 77, 6, 11, 222, 10, 57, 0, 172, 2, 0, 0, 0, 0, 0 };
    case FrameLayout::miniLandscape:
        return { 320, 88, true, 0, 0, 0, 58, 77, 6, 12, 75, 3, 13, 305, 9, 59, 0, 252, 3, 0, 0, 0, 0, 0 };
    }
    throw std::logic_error("unknown frame layout");
}

// drawLeft and drawRight both bring their gradients to panelInner on the grid side, and drawBezel
// fills with it, so panel and bezel meet in the same colour.
const Color panelInner = hex(0x11264D); // the column faces next to the grid
const Color panelOuter = hex(0x0A1734);
const Color rim = hex(0x4A86D8);

// Called for both the top and the topAlpha piece, each of which keeps its own part after cropping.
// In portrait the strip covers rows 97 to 105 and the top piece ends with row 103, so the strip's
// last two rows come from topAlpha.
void drawRuler(Canvas& c, const FrameGeometry& g)
{
    const int top = g.rulerTop(), bottom = g.rulerBottom(), right = g.topAlphaW;
    const float ft = static_cast<float>(top), fb = static_cast<float>(bottom);
    c.fillRect({ 0, top, right, bottom }, vgrad(ft, fb, { { 0, hex(0xEEF5FF) }, { 1, hex(0xB9CDEB) } }));
    c.fillRect({ 0, top, g.rowX, bottom }, vgrad(ft, fb, { { 0, hex(0xCCDBF1) }, { 1, hex(0x9FB6DA) } }));
    c.fillRect({ 0, top, right, top + 1 }, solid(hex(0x0A1430)));
    // no line at the foot: the labels' last pixel row is a row above it
    c.fillRect({ g.rowX - 1, top + 1, g.rowX, bottom - 1 }, solid(hex(0x7F98C2)));
    // Ticks mark only the boundaries between columns: portrait has 172 / 2 = 86, so one tick at 57
    // + 86 = 143. The division drops any remainder, so programWidth should be a multiple of
    // columns.
    const int column = g.programWidth / g.columns;
    for (int j = 1; j < g.columns; ++j) {
        const int x = g.rowX + j * column;
        c.fillRect({ x, top + 3, x + 1, bottom - 1 }, solid(hex(0x8DA4CA)));
    }
    // a small clock over the channel column
    const float cx = g.rowX / 2.0f, cy = (top + 1 + bottom - 1) / 2.0f;
    const float r = std::min(4.3f, (bottom - top - 3) / 2.0f);
    const Color ink = hex(0x1A3A6E);
    c.fillShape(shape::outline(shape::circle(cx, cy, r), 0.6f), solid(ink));
    c.fillShape(shape::segment({ cx, cy }, { cx, cy - r * 0.62f }, 0.45f), solid(ink));
    c.fillShape(shape::segment({ cx, cy }, { cx + r * 0.48f, cy }, 0.45f), solid(ink));
}

void drawTop(Canvas& c, const FrameGeometry& g, const Fonts& fonts)
{
    const float w = static_cast<float>(g.width);
    c.fillRect({ 0, 0, g.width, g.topH }, vgrad(0, static_cast<float>(g.topH), { { 0, hex(0x0E1D40) }, { 1, hex(0x081430) } }));

    const int bar = g.descY - 2;
    glossBar(c, { 0, 0, g.width, bar }, hex(0x2D60AE), hex(0x0F2A5E), true);
    const int wordPx = bar >= 20 ? 15 : 10;
    const float barMid = (bar - 2) / 2.0f;
    wordmark(c, fonts, wordPx, 7, centredBaseline(fonts.bold, "DravikTV", wordPx, barMid));
    const std::string_view label = "TV GUIDE";
    const int labelPx = bar >= 20 ? 10 : 8;
    // Measured with the same size and tracking as the draw below, since the label is right-aligned
    // by subtracting this width.
    const float labelW = fonts.regular.measure(label, labelPx, 1.2f).width;
    fonts.regular.draw(c, label, labelPx, w - 8 - labelW, centredBaseline(fonts.regular, label, labelPx, barMid),
        withAlpha(sky, 0.9f), 1.2f);

    // the description's recessed panel
    const Sdf panel = shape::roundRect(3.5f, g.descY - 0.5f, w - 3.5f, g.descY + g.descH + 0.5f, 4);
    c.fillShape(panel, vgrad(static_cast<float>(g.descY), static_cast<float>(g.descY + g.descH),
                           { { 0, hex(0x040A1C) }, { 1, hex(0x0A1633) } }));
    c.fillShape(shape::outline(panel, 0.5f), solid(hex(0x1F3C70)));

    // the breadcrumb line: light that fades towards the sides
    const int crumbBottom = std::min(g.crumbY + g.crumbH, g.rulerTop());
    auto fade = [w](float peak) {
        return [w, peak](float x, float) {
            // 1 in the middle and 0 at the sides. It is clamped before std::pow, because a
            // negative base with exponent 1.5 gives NaN.
            const float t = 1.0f - std::abs(x - w / 2) / (w / 2);
            return withAlpha(hex(0x1E4C96), peak * std::pow(clamp01(t), 1.5f));
        };
    };
    c.fillRect({ 0, g.crumbY, g.width, crumbBottom }, fade(0.55f));
    c.fillRect({ 0, g.crumbY, g.width, g.crumbY + 1 }, [w](float x, float) {
        return withAlpha(cyan, 0.35f * clamp01(1.0f - std::abs(x - w / 2) / (w / 2)));
    });

    drawRuler(c, g);
}

// Below the strip the piece is clear over the rows (the highlighted first
// row shows whole from there) and closes a gap above them in the top's colour.
void drawTopAlpha(Canvas& c, const FrameGeometry& g)
{
    drawRuler(c, g);
    // Only square320 has a gap: its strip ends at 107 and its rows begin at 108, so one line is
    // filled. In portrait from is 106 and to is 101, so nothing is drawn.
    const int from = std::max(g.rulerBottom(), g.topH), to = std::min(g.rowY, g.topH + g.topAlphaH);
    if (from < to)
        c.fillRect({ 0, from, g.topAlphaW, to }, solid(hex(0x081430)));
}

void drawLeft(Canvas& c, const FrameGeometry& g)
{
    const int y0 = g.frameY(), y1 = y0 + g.leftH;
    c.fillRect({ 0, y0, g.leftW, y1 }, hgrad(0, static_cast<float>(g.leftW), { { 0, panelOuter }, { 1, panelInner } }));
    // Rows are 26 pixels apart and the first may start above the piece: in portrait rowY is 101
    // while y0 is 104. The max and min calls below clamp to the piece, so a highlight lying wholly
    // above it becomes an empty rectangle instead of an inverted one.
    for (int rowTop = g.rowY; rowTop < y1; rowTop += 26) {
        if (rowTop - 1 >= y0)
            c.fillRect({ 0, rowTop - 1, g.leftW, rowTop }, solid(hex(0x050B1C)));
        c.fillRect({ 0, std::max(rowTop, y0), g.leftW, std::max(rowTop + 1, y0) }, solid(withAlpha(hex(0x1B3768), 0.7f)));
        // a light chip under the black channel number
        const float t = static_cast<float>(rowTop);
        const Sdf chip = shape::roundRect(1.5f, t + 3.5f, 17.5f, t + 22.5f, 3);
        const Rect area { 0, std::max(rowTop, y0), g.leftW, std::min(rowTop + 26, y1) };
        c.fillShape(chip, vgrad(t + 3, t + 23, { { 0, ice }, { 1, iceShadow } }), area);
        c.fillShape(shape::outline(chip, 0.5f), solid(hex(0x5E7FB5)), area);
    }
}

// The grid's side edge: a softly curved bezel with a lit rim and a shadow
// falling onto the cells. `fromRight` mirrors it for the right side.
void drawBezel(Canvas& c, const FrameGeometry& g, int x0, int width, int height, bool fromRight)
{
    const int y0 = g.frameY();
    const float amp = width * 0.38f;
    const float h = static_cast<float>(height);
    // Distance of the curve from the side panel. In a full view t runs from -1 at the top through
    // 0 to 1 at the foot, so the bezel is widest at both ends; in a mini view it runs from 0 to 1
    // and widens only towards the foot. For a width of 14 the distance goes from 0.5 to 5.82.
    auto edgeAt = [&](float y) {
        const float yr = y - y0;
        const float t = g.mini ? yr / h : (yr - h / 2) / (h / 2);
        return 0.5f + amp * t * t;
    };
    auto across = [&](float x) { return fromRight ? (x0 + width) - x : x - x0; };
    const Rect area { x0, y0, x0 + width, y0 + height };
    // Order matters: the shadow goes down first, then the panel colour, then the rim over their
    // boundary. The clamped factor takes the shadow to zero over the final 1.5 pixels, so it
    // doesn't end in a hard line at the far side.
    c.fillMask(
        [&](float x, float y) {
            const float d = across(x) - edgeAt(y);
            return d > 0 ? 0.55f * std::exp(-d / (width * 0.28f)) * clamp01((width - across(x)) / 1.5f) : 0.0f;
        },
        solid(shadow), area);
    c.fillMask([&](float x, float y) { return 0.5f - (across(x) - edgeAt(y)); }, solid(panelInner), area);
    c.fillMask([&](float x, float y) { return 0.6f * (1.0f - std::abs(across(x) - edgeAt(y) - 0.5f)); }, solid(rim), area);
}

void drawRight(Canvas& c, const FrameGeometry& g)
{
    const int x0 = g.width - g.rightW, y0 = g.frameY(), y1 = y0 + g.rightH;
    c.fillRect({ x0, y0, g.width, y1 }, hgrad(static_cast<float>(x0), static_cast<float>(g.width), { { 0, panelInner }, { 1, panelOuter } }));
    const float cx = x0 + g.rightW / 2.0f;
    const float up = y0 + 3.5f, down = y1 - 3.5f;
    c.fillShape(shape::polygon({ { cx - 3.3f, up + 4.6f }, { cx, up }, { cx + 3.3f, up + 4.6f } }), solid(sky));
    c.fillShape(shape::polygon({ { cx - 3.3f, down - 4.6f }, { cx, down }, { cx + 3.3f, down - 4.6f } }), solid(sky));
    // Two one-pixel lines, dark then light, form the groove. They start 12 rows in to stay clear
    // of the arrows, which reach about 8 rows from each end.
    const int groove = static_cast<int>(cx) - 1;
    c.fillRect({ groove, y0 + 12, groove + 1, y1 - 12 }, solid(hex(0x050B1C)));
    c.fillRect({ groove + 1, y0 + 12, groove + 2, y1 - 12 }, solid(hex(0x24457C)));
}

void drawBottom(Canvas& c, const FrameGeometry& g)
{
    const int y0 = g.height - g.bottomH;
    const float w = static_cast<float>(g.width);
    c.fillRect({ 0, y0, g.width, g.height }, vgrad(static_cast<float>(y0), static_cast<float>(g.height),
                                                  { { 0, hex(0x163873) }, { 1, hex(0x081634) } }));
    c.fillRect({ 0, y0, g.width, y0 + 1 }, solid(withAlpha(cyan, 0.6f)));
    c.fillRect({ 0, y0 + 1, g.width, y0 + 2 }, solid(withAlpha(white, 0.06f)));
    const float cy = y0 + (g.bottomH + 1) / 2.0f;
    const float left = w / 4, right = 3 * w / 4;
    c.fillShape(shape::polygon({ { left - 2.6f, cy }, { left + 1.8f, cy - 3.2f }, { left + 1.8f, cy + 3.2f } }), solid(sky));
    c.fillShape(shape::polygon({ { right + 2.6f, cy }, { right - 1.8f, cy - 3.2f }, { right - 1.8f, cy + 3.2f } }), solid(sky));
    for (int i = -1; i <= 1; ++i)
        c.fillShape(shape::circle(w / 2 + i * 4.0f, cy, 0.95f), solid(hex(0x5F86C4)));
}

void drawBottomAlpha(Canvas& c, const FrameGeometry& g)
{
    const int y1 = g.height - g.bottomH, y0 = y1 - g.bottomAlphaH, right = g.bottomAlphaW;
    // The row nearest the bottom piece has strength 0.5, and each row above keeps about 57% of the
    // one below it: 0.5, 0.29, 0.16. The clamped factor fades the last three columns, so the
    // shadow doesn't stop abruptly at the right.
    c.fillMask(
        [=](float x, float y) { return 0.5f * std::exp(-(y1 - y - 0.5f) / 1.8f) * clamp01((right - x) / 3.0f); },
        solid(shadow), { 0, y0, right, y1 });
    c.fillRect({ 0, y1 - 1, right, y1 }, hgrad(0, static_cast<float>(right),
                                            { { 0, withAlpha(rim, 0.35f) }, { 0.97f, withAlpha(rim, 0.35f) }, { 1, withAlpha(rim, 0) } }));
}

} // namespace

Canvas framePiece(const Fonts& fonts, FrameLayout layout, FramePiece piece)
{
    const FrameGeometry g = geometry(layout);
    // Mini layouts hold zero for the top sizes, so without this check the crop below would ask for
    // an empty picture.
    if (g.mini && (piece == FramePiece::top || piece == FramePiece::topAlpha))
        throw std::logic_error("mini layouts have no top pieces");
    // A new canvas is transparent, so whatever a translucent piece leaves unpainted stays clear in
    // the crop.
    Canvas view(g.width, g.height);
    const int fy = g.frameY();
    switch (piece) {
    case FramePiece::top:
        drawTop(view, g, fonts);
        return view.crop(0, 0, g.width, g.topH);
    case FramePiece::topAlpha:
        drawTopAlpha(view, g);
        return view.crop(0, g.topH, g.topAlphaW, g.topAlphaH);
    case FramePiece::left:
        drawLeft(view, g);
        return view.crop(0, fy, g.leftW, g.leftH);
    case FramePiece::leftAlpha:
        drawBezel(view, g, g.leftW, g.leftAlphaW, g.leftH, false);
        return view.crop(g.leftW, fy, g.leftAlphaW, g.leftH);
    case FramePiece::right:
        drawRight(view, g);
        return view.crop(g.width - g.rightW, fy, g.rightW, g.rightH);
    case FramePiece::rightAlpha: {
        const int x0 = g.width - g.rightW - g.rightAlphaW;
        drawBezel(view, g, x0, g.rightAlphaW, g.rightH, true);
        return view.crop(x0, fy, g.rightAlphaW, g.rightH);
    }
    case FramePiece::bottom:
        drawBottom(view, g);
        return view.crop(0, g.height - g.bottomH, g.width, g.bottomH);
    case FramePiece::bottomAlpha:
        drawBottomAlpha(view, g);
        return view.crop(0, g.height - g.bottomH - g.bottomAlphaH, g.bottomAlphaW, g.bottomAlphaH);
    }
    throw std::logic_error("unknown frame piece");
}

} // namespace art
