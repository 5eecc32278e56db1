/*
 * Draws fills, images, lines and text into one surface that it points to but doesn't own. A
 * drawing call first cuts its area down to the current clip, because the raw pixel writes below do
 * no bounds checks of their own, and then writes the pixels. Fills, images and text are also noted
 * in m_record when that is set, with both the requested and the visible area; lines are not. Clip,
 * pen, colours, font and position live in m_state, and the pixman images used for text are kept
 * between calls.
 */
#include "platform/gfx/DrawContext.h"

#include "platform/gfx/TextFlags.h"
#include "platform/gfx/TextLayoutCache.h"
#include "platform/gfx/Utf8.h"

#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace plat {

namespace {

struct PixmanUnref {
    void operator()(pixman_image_t* image) const
    {
        if (image)
            pixman_image_unref(image);
    }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanUnref>;

// pixman reads through a non-const pointer; images made from const surfaces are
// only ever used as sources.
PixmanImage wrap(const Surface& s)
{
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, s.width(), s.height(),
                                                const_cast<std::uint32_t*>(s.data()), s.stride()));
}

// Widens 8-bit channels to pixman's 16 bits. Multiplying by 257 repeats the byte, so 0x80 becomes
// 0x8080 and 255 becomes exactly 65535. The result can be null, which callers check.
PixmanImage solid(Color c)
{
    const pixman_color_t color{static_cast<std::uint16_t>(redOf(c) * 257), static_cast<std::uint16_t>(greenOf(c) * 257),
                               static_cast<std::uint16_t>(blueOf(c) * 257), 0xFFFF};
    return PixmanImage(pixman_image_create_solid_fill(&color));
}

// Maps the part `srcRect` of a source of `srcSize`, placed with its top-left at
// (x, y), onto the destination clip. `dest` and `from` receive the matching
// rectangles (empty when nothing is left); the answer is the requested destination.
Rect mapCopy(Size srcSize, const Rect& srcRect, int x, int y, const Rect& clip, Rect& dest, Rect& from)
{
    // Example with rectangles as left, top, right, bottom: the part {-2,0,8,10} of a 10 by 10
    // source placed at (5,0) has dx 7. Cut to the source it is {0,0,8,10}, which lands on
    // {7,0,15,10}; a clip ending at x 12 leaves dest {7,0,12,10} and from {0,0,5,10}. The
    // requested rectangle stays {5,0,15,10}.
    const Rect requested = Rect::fromSize(x, y, srcRect.width(), srcRect.height());
    const int dx = x - srcRect.left;
    const int dy = y - srcRect.top;
    const Rect inSource = srcRect.intersected({0, 0, srcSize.width, srcSize.height});
    dest = inSource.translated(dx, dy).intersected(clip);
    from = dest.isEmpty() ? Rect{} : dest.translated(-dx, -dy);
    return requested;
}

// One row of a keyed copy. Blocks of a fixed length are turned into vector
// selects by the compiler even at -O2; `d` and `s` never overlap.
void copyRowKeyed(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, std::uint32_t keyRgb)
{
    constexpr int kBlock = 8;
    int j = 0;
    for (; j + kBlock <= n; j += kBlock) {
        for (int k = 0; k < kBlock; ++k) {
            const std::uint32_t p = s[j + k];
            // Writing the old pixel back where the key matches makes the store unconditional,
            // which is what lets the block become a vector select. The test ignores alpha, but a
            // copied pixel keeps its own.
            d[j + k] = (p & 0x00FFFFFF) != keyRgb ? p : d[j + k];
        }
    }
    // The remainder that fills no block: of 19 pixels, 16 go above and 3 here.
    for (; j < n; ++j) {
        if ((s[j] & 0x00FFFFFF) != keyRgb)
            d[j] = s[j];
    }
}

} // namespace

DrawContext::DrawContext(Surface& target)
    : m_target(&target)
{
}

DrawContext::~DrawContext() = default;

void DrawContext::ImageRelease::operator()(pixman_image* image) const
{
    if (image)
        pixman_image_unref(image);
}

// The cached image points straight at the surface's pixels, so it is rebuilt when their address or
// the size changes; a stale one would draw into old memory. The clip is set anew on each call and
// must not be empty, since a negative width would turn into a huge unsigned one. The context keeps
// ownership of the result.
pixman_image* DrawContext::textTarget(const Rect& clip)
{
    const Size size{m_target->width(), m_target->height()};
    if (!m_textTarget || m_textPixels != m_target->data() || m_textSize.width != size.width
        || m_textSize.height != size.height) {
        m_textTarget.reset(wrap(*m_target).release());
        m_textPixels = m_target->data();
        m_textSize = size;
    }
    if (!m_textTarget)
        return nullptr;
    pixman_region32_t region;
    pixman_region32_init_rect(&region, clip.left, clip.top, static_cast<unsigned>(clip.width()),
                              static_cast<unsigned>(clip.height()));
    pixman_image_set_clip_region32(m_textTarget.get(), &region);
    // pixman has copied the region into the image by now, so the local one can go.
    pixman_region32_fini(&region);
    return m_textTarget.get();
}

// Paints one glyph without the mask cache, using its coverage bytes as the mask for the text
// colour. pixman reads those bytes in place, so they must last through the call.
void DrawContext::drawGlyph(const Glyph& g, const Rect& at, const Rect& part)
{
    const PixmanImage mask(pixman_image_create_bits(
        PIXMAN_a8, g.width, g.height, reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(g.coverage.data())),
        g.stride));
    pixman_image_t* ink = textInk();
    // This narrows the clip of the shared target image; the next flush in drawText sets its own
    // clip again.
    pixman_image_t* target = textTarget(part);
    // The mask offset skips the clipped-off part: with at.left 10 and part.left 12, reading starts
    // at mask column 2.
    if (mask && ink && target)
        pixman_image_composite32(PIXMAN_OP_OVER, ink, mask.get(), target, 0, 0, part.left - at.left,
                                 part.top - at.top, part.left, part.top, part.width(), part.height());
}

// Rebuilt only when the text colour has changed, or when the last attempt gave no image.
pixman_image* DrawContext::textInk()
{
    if (!m_textInk || m_textInkColor != m_state.textColor) {
        m_textInk.reset(solid(m_state.textColor).release());
        m_textInkColor = m_state.textColor;
    }
    return m_textInk.get();
}

// A rectangle wholly off the surface leaves a clip that is set but empty, so nothing is drawn
// until it is replaced or cleared. That differs from having no clip, which allows the whole
// surface.
void DrawContext::selectClip(const Rect& rect)
{
    m_state.clip = rect.intersected(bounds());
}

void DrawContext::clearClip()
{
    m_state.clip.reset();
}

Rect DrawContext::clipBox() const
{
    // Re-clamped at every use: a clip restored from a saved state, or kept across a
    // resize of the surface, must never reach outside the pixels.
    return m_state.clip ? m_state.clip->intersected(bounds()) : bounds();
}

void DrawContext::setState(const DrawState& state)
{
    m_state = state;
}

// The rectangle must already lie inside the surface, as pixman_fill does not clip. Its stride
// counts 32-bit words, so passing the width relies on rows that follow each other without padding.
void DrawContext::fillPixels(const Rect& r, std::uint32_t pixel)
{
    if (r.isEmpty())
        return;
    pixman_fill(m_target->data(), m_target->width(), 32, r.left, r.top, r.width(), r.height(), pixel);
}

void DrawContext::fillRect(const Rect& rect, Color color)
{
    // A fill that is clipped away entirely is neither drawn nor recorded.
    const Rect visible = clipFor(rect);
    if (visible.isEmpty())
        return;
    fillPixels(visible, pixelFromColor(color));
    if (m_record)
        m_record->add(DrawRecord::Fill{rect, visible, color});
}

void DrawContext::recordImage(const Rect& rect, const Rect& visible, ImageTag tag, DrawRecord::ImageMode mode)
{
    if (m_record)
        m_record->add(DrawRecord::Image{rect, visible, tag, mode});
}

void DrawContext::copy(const Surface& src, int x, int y, ImageTag tag)
{
    copy(src, {0, 0, src.width(), src.height()}, x, y, tag);
}

void DrawContext::copy(const Surface& src, const Rect& srcRect, int x, int y, ImageTag tag)
{
    Rect dest, from;
    const Rect requested = mapCopy({src.width(), src.height()}, srcRect, x, y, clipBox(), dest, from);
    if (dest.isEmpty())
        return;
    copyPixels(src, from, dest);
    recordImage(requested, dest, tag, DrawRecord::ImageMode::Copy);
}

// Both rectangles must have the same size and lie within their surfaces, as mapCopy delivers them.
void DrawContext::copyPixels(const Surface& src, const Rect& from, const Rect& dest)
{
    const int w = dest.width();
    if (&src == m_target) {
        // Overlapping rows: walk away from the overlap, moving each row with memmove.
        const bool up = dest.top > from.top;
        // Moving rows 0 to 9 down to row 3 starts with row 9 into row 12. Starting at the top
        // would overwrite row 3 before it was read. Within one row memmove copes with sideways
        // overlap.
        for (int i = 0; i < dest.height(); ++i) {
            const int row = up ? dest.height() - 1 - i : i;
            std::memmove(m_target->row(dest.top + row) + dest.left, m_target->row(from.top + row) + from.left,
                         static_cast<std::size_t>(w) * 4);
        }
    } else if (!pixman_blt(const_cast<std::uint32_t*>(src.data()), m_target->data(), src.width(), m_target->width(),
                           32, 32, from.left, from.top, dest.left, dest.top, w, dest.height())) {
        // pixman_blt answers false when it has no routine for this case, and the rows are then
        // copied one by one.
        for (int i = 0; i < dest.height(); ++i)
            std::memcpy(m_target->row(dest.top + i) + dest.left, src.row(from.top + i) + from.left,
                        static_cast<std::size_t>(w) * 4);
    }
}

void DrawContext::copyKeyed(const Surface& src, const Rect& srcRect, int x, int y, Color key, ImageTag tag)
{
    Rect dest, from;
    const Rect requested = mapCopy({src.width(), src.height()}, srcRect, x, y, clipBox(), dest, from);
    if (dest.isEmpty())
        return;
    // The key arrives with red in the low byte and must be put in pixel order first: red
    // 0x000000FF becomes 0x00FF0000.
    const std::uint32_t keyRgb = pixelFromColor(key) & 0x00FFFFFF;
    // A source that is the target itself is read from a copy, so skipped pixels stay right.
    Surface scratch;
    const Surface* source = &src;
    // copyRowKeyed promises the compiler that its rows don't overlap, which a surface copied onto
    // itself would break.
    if (&src == m_target) {
        scratch = src;
        source = &scratch;
    }
    for (int i = 0; i < dest.height(); ++i)
        copyRowKeyed(m_target->row(dest.top + i) + dest.left, source->row(from.top + i) + from.left, dest.width(),
                     keyRgb);
    recordImage(requested, dest, tag, DrawRecord::ImageMode::KeyedCopy);
}

// The OVER operator adds the source colour to the dimmed destination, so colours must already be
// multiplied by alpha. Half-transparent white as 0x80808080 over black gives mid grey; as
// 0x80FFFFFF it would come out full white.
void DrawContext::blend(const Surface& premultiplied, const Rect& srcRect, int x, int y, ImageTag tag)
{
    Rect dest, from;
    const Rect requested = mapCopy({premultiplied.width(), premultiplied.height()}, srcRect, x, y, clipBox(), dest, from);
    if (dest.isEmpty())
        return;
    Surface scratch;
    const Surface* source = &premultiplied;
    if (&premultiplied == m_target) {
        scratch = premultiplied;
        source = &scratch;
    }
    PixmanImage s = wrap(*source);
    PixmanImage d = wrap(*m_target);
    if (s && d)
        pixman_image_composite32(PIXMAN_OP_OVER, s.get(), nullptr, d.get(), from.left, from.top, 0, 0, dest.left,
                                 dest.top, dest.width(), dest.height());
    recordImage(requested, dest, tag, DrawRecord::ImageMode::Blend);
}

void DrawContext::blend(const Picture& picture, int x, int y, ImageTag tag)
{
    // Only mixed opacity needs the per-pixel blend. An opaque picture is copied, and the remaining
    // kind changes no pixels; each is still recorded as a blend if part of it falls inside the
    // clip.
    if (picture.opacity() == Picture::Opacity::Mixed) {
        blend(picture.pixels(), {0, 0, picture.width(), picture.height()}, x, y, tag);
        return;
    }
    Rect dest, from;
    const Rect requested
        = mapCopy({picture.width(), picture.height()}, {0, 0, picture.width(), picture.height()}, x, y, clipBox(), dest, from);
    if (dest.isEmpty())
        return;
    if (picture.opacity() == Picture::Opacity::Opaque)
        copyPixels(picture.pixels(), from, dest);
    recordImage(requested, dest, tag, DrawRecord::ImageMode::Blend);
}

void DrawContext::plot(int x, int y, std::uint32_t pixel, const Rect& clip)
{
    if (clip.contains(x, y))
        m_target->row(y)[x] = pixel;
}

// Bresenham's line, which leaves out the end point: (0,0) to (3,1) plots (0,0), (1,0) and (2,1).
// Equal ends draw nothing. The walk starts at the true start even when that is clipped, so the
// visible part hits the same pixels as the unclipped line.
void DrawContext::line(Point from, Point to)
{
    if (m_state.pen.style == Pen::Style::Null)
        return;
    const Rect clip = clipBox();
    // Wholly to one side of the clip: nothing to plot, and no long walk to find that out.
    if ((from.x < clip.left && to.x < clip.left) || (from.x >= clip.right && to.x >= clip.right)
        || (from.y < clip.top && to.y < clip.top) || (from.y >= clip.bottom && to.y >= clip.bottom))
        return;
    const std::uint32_t pixel = pixelFromColor(m_state.pen.color);
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - x), sx = x < to.x ? 1 : -1;
    const int dy = -std::abs(to.y - y), sy = y < to.y ? 1 : -1;
    int err = dx + dy;
    while (x != to.x || y != to.y) {
        plot(x, y, pixel, clip);
        // Taken once, before err changes, so that both tests judge the same point and a diagonal
        // step can move x and y together.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void DrawContext::lineTo(int x, int y)
{
    line(m_state.position, {x, y});
    // The position moves on even when a null pen or the clip kept the line from being drawn.
    m_state.position = {x, y};
}

// Each segment's missing end is plotted as the start of the next, so only the last point stays
// undrawn. Fewer than two points draw nothing, and the current position is not touched.
void DrawContext::polyline(std::span<const Point> points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        line(points[i - 1], points[i]);
}

std::optional<Size> DrawContext::textExtent(std::string_view utf8) const
{
    if (!m_state.font)
        return std::nullopt;
    return Size{m_state.font.width(utf8), m_state.font.height()};
}

// The rectangle is a copy that drawText resizes. Without a font source it comes back unchanged.
Rect DrawContext::calcTextRect(std::string_view utf8, Rect rect, unsigned flags)
{
    drawText(utf8, rect, flags | TextFlag::CalcRect);
    return rect;
}

// Returns the height of all lines, even when the clip hides them, or 0 without a font source. The
// layout supplies the lines; here they are placed, painted and recorded.
int DrawContext::drawText(std::string_view utf8, Rect& rect, unsigned flags)
{
    const TextFont& font = m_state.font;
    GlyphSource* glyphs = font.source();
    if (!glyphs)
        return 0;
    const TextLayout& layout = glyphs->layouts().layout(utf8, font, rect.width(), flags);
    const auto& lines = layout.lines();
    const int h = font.height();
    const bool single = flags & TextFlag::SingleLine;
    const int textHeight = static_cast<int>(lines.size()) * h;

    // Measuring keeps the left and top edges and ends before anything is drawn or recorded.
    if (flags & TextFlag::CalcRect) {
        rect.right = rect.left + layout.widest();
        rect.bottom = rect.top + textHeight;
        return textHeight;
    }

    // Vertical alignment applies to single-line text only. With top 10, height 30 and font height
    // 16, centring gives 10 + 7 = 17; text taller than the rectangle sticks out at both ends.
    int top = rect.top;
    if (single && (flags & TextFlag::VCenter))
        top = rect.top + (rect.height() - h) / 2;
    else if (single && (flags & TextFlag::Bottom))
        top = rect.bottom - h;
    // NoClip lifts only the limit of the text rectangle; the context's clip still holds.
    const Rect clip = (flags & TextFlag::NoClip) ? clipBox() : clipFor(rect);
    if (clip.isEmpty())
        return textHeight;

    Rect drawn;
    GlyphMasks& masks = glyphs->masks();
    // run keeps bare mask pointers until the next flush, and hold stays in force over that whole
    // span.
    const GlyphMasks::Hold hold(masks);
    std::vector<pixman_glyph_t> run; // glyphs up to the next underline, composited in one call
    auto flush = [&] {
        if (run.empty())
            return;
        pixman_image_t* ink = textInk();
        pixman_image_t* target = textTarget(clip);
        // Each glyph over what is there, one after another, as separate composites would.
        if (ink && target && masks.cache())
            pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, ink, target, 0, 0, 0, 0, masks.cache(),
                                            static_cast<int>(run.size()), run.data());
        run.clear();
    };
    const std::uint32_t inkPixel = pixelFromColor(m_state.textColor);
    const int ascent = font.ascent();
    const int ulOffset = glyphs->underlineOffset();
    const int ulThickness = glyphs->underlineThickness();

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLayout::Line& line = lines[i];
        const int y = top + static_cast<int>(i) * h;
        int x = rect.left;
        // Lines are aligned one by one: a 41-wide line in a rectangle from 0 to 100 starts at 29.
        // Center wins when both flags are set.
        if (flags & TextFlag::Center)
            x = rect.left + (rect.width() - line.width) / 2;
        else if (flags & TextFlag::Right)
            x = rect.right - line.width;
        const Rect box = Rect::fromSize(x, y, line.width, h);
        const Rect visibleBox = box.intersected(clip);
        drawn = drawn.united(visibleBox);
        if (m_state.backgroundMode == BackgroundMode::Opaque)
            fillPixels(visibleBox, pixelFromColor(m_state.backgroundColor));

        const int baseline = y + ascent;
        int pen = x;
        std::size_t mark = 0;
        run.reserve(line.text.size());
        for (std::size_t c = 0; c < line.text.size(); ++c) {
            const Glyph& g = glyphs->glyph(line.text[c]);
            const int advance = g.advance;
            if (!g.blank()) {
                // g.top counts upwards from the baseline: baseline 20 and top 12 put the first row
                // at 8.
                const Rect at = Rect::fromSize(pen + g.left, baseline - g.top, g.width, g.height);
                const Rect part = at.intersected(clip);
                if (!part.isEmpty()) {
                    if (const void* m = masks.mask(line.text[c], g)) {
                        run.push_back(pixman_glyph_t{pen, baseline, m});
                    } else {
                        // No mask to be had (no memory, or pixman's table full within one
                        // call): this glyph alone, from its own coverage, in its turn.
                        flush();
                        drawGlyph(g, at, part);
                    }
                }
            }
            // mark moves forward only, so the underlined indexes must be in ascending order.
            // Flushing first puts the glyphs so far beneath the underline and later ones over it.
            if (mark < line.underlined.size() && line.underlined[mark] == c) {
                flush();
                fillPixels(Rect::fromSize(pen, baseline + ulOffset, advance, ulThickness).intersected(clip), inkPixel);
                ++mark;
            }
            // Blank and clipped glyphs advance the pen too, or the rest of the line would shift.
            pen += advance;
        }
        // The line's glyphs must be down before the next line's opaque background is filled, which
        // could otherwise cover them or be painted in the wrong order.
        flush();
        if (font.spec().underline)
            fillPixels(Rect::fromSize(x, baseline + ulOffset, line.width, ulThickness).intersected(clip), inkPixel);
    }

    // Nothing visible means no record. Otherwise it holds the original text as well as the lines
    // as laid out, with drawn covering the visible line boxes, not the exact ink.
    if (m_record && !drawn.isEmpty()) {
        DrawRecord::Text run{std::string(utf8), rect, drawn, m_state.textColor, font.spec(), flags, {}};
        for (const auto& line : lines)
            run.lines.push_back(encodeUtf8(line.text));
        m_record->add(std::move(run));
    }
    return textHeight;
}

} // namespace plat
