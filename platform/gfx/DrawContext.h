#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/DrawState.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextFont.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

union pixman_image;

namespace plat {

// Draws into one Surface (not owned; it must outlive the context and keep its
// size while the context is used). Every primitive honours the clip. Colours are
// 0x00BBGGRR. Defaults: no clip, no font, black text on an opaque white
// background, black solid pen. UI thread only.
class DrawContext {
public:
    explicit DrawContext(Surface& target);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    Surface& surface() { return *m_target; }
    const Surface& surface() const { return *m_target; }
    Rect bounds() const { return {0, 0, m_target->width(), m_target->height()}; }

    // Clip. Selecting replaces the current clip (no intersection), clamped to the
    // surface; an empty or inverted rect clips everything.
    void selectClip(const Rect& rect);
    void clearClip();
    bool hasClip() const { return m_state.clip.has_value(); }
    // The surface bounds when no clip is set; all zeros when everything is clipped.
    Rect clipBox() const;

    void setFont(TextFont font) { m_state.font = std::move(font); }
    const TextFont& font() const { return m_state.font; }
    void setTextColor(Color c) { m_state.textColor = c; }
    Color textColor() const { return m_state.textColor; }
    void setBackgroundColor(Color c) { m_state.backgroundColor = c; }
    Color backgroundColor() const { return m_state.backgroundColor; }
    void setBackgroundMode(BackgroundMode mode) { m_state.backgroundMode = mode; }
    BackgroundMode backgroundMode() const { return m_state.backgroundMode; }
    void setPen(Pen pen) { m_state.pen = pen; }
    const Pen& pen() const { return m_state.pen; }

    const DrawState& state() const { return m_state; }
    void setState(const DrawState& state);

    // Not owned; null stops recording. Recording costs nothing while off.
    void setRecord(DrawRecord* record) { m_record = record; }
    DrawRecord* record() const { return m_record; }

    // Fills the half-open rect with an opaque colour.
    void fillRect(const Rect& rect, Color color);

    // Copies `src` (the part `srcRect` of it, clamped to it) with its top-left at
    // (x, y), clipped to the source and to the clip. Pixels are copied as they are.
    void copy(const Surface& src, int x, int y, ImageTag tag = kNoImageTag);
    void copy(const Surface& src, const Rect& srcRect, int x, int y, ImageTag tag = kNoImageTag);
    // As copy, leaving out source pixels whose colour equals `key` exactly (alpha ignored).
    void copyKeyed(const Surface& src, const Rect& srcRect, int x, int y, Color key,
                   ImageTag tag = kNoImageTag);
    // Source-over of premultiplied pixels: d = s + d * (255 - a) / 255, within 1 of the
    // straight-alpha result; a = 0 leaves d, a = 255 replaces it.
    void blend(const Surface& premultiplied, const Rect& srcRect, int x, int y, ImageTag tag = kNoImageTag);
    // Blends a picture, taking a plain copy when it is opaque and nothing when it is clear.
    void blend(const Picture& picture, int x, int y, ImageTag tag = kNoImageTag);

    // Lines in the pen; the end point is left out, so joined segments meet once.
    void moveTo(int x, int y) { m_state.position = {x, y}; }
    void lineTo(int x, int y);
    Point position() const { return m_state.position; }
    void line(Point from, Point to);
    // Segments between successive points (the current point is neither used nor moved).
    void polyline(std::span<const Point> points);

    // Draws (or with TextFlag::CalcRect measures) UTF-8 text in the font; flags are
    // TextFlag bits. Returns the text's height (lines x font height; a single line is
    // always one line), 0 without a font. CalcRect moves only rect's right and bottom:
    // single line right = left + width, bottom = top + height; otherwise
    // right = left + widest line, bottom = top + lines x height.
    int drawText(std::string_view utf8, Rect& rect, unsigned flags);
    Rect calcTextRect(std::string_view utf8, Rect rect, unsigned flags);
    // Width (sum of advances; trailing blanks count) and height (the font size)
    // of the text on one line; nullopt without a font.
    std::optional<Size> textExtent(std::string_view utf8) const;

private:
    Rect clipFor(const Rect& r) const { return r.intersected(clipBox()); }
    void plot(int x, int y, std::uint32_t pixel, const Rect& clip);
    void fillPixels(const Rect& clipped, std::uint32_t pixel);
    void copyPixels(const Surface& src, const Rect& from, const Rect& dest);
    void recordImage(const Rect& rect, const Rect& visible, ImageTag tag, DrawRecord::ImageMode mode);

    struct ImageRelease {
        void operator()(pixman_image* image) const;
    };
    using Image = std::unique_ptr<pixman_image, ImageRelease>;
    // The target, clipped for text, and the text colour as pixman images, kept
    // between drawText calls; made again when the surface's pixels move or resize,
    // or the colour changes.
    pixman_image* textTarget(const Rect& clip);
    pixman_image* textInk();
    // One glyph composited on its own: `at` is where it lies, `part` the visible part.
    void drawGlyph(const Glyph& g, const Rect& at, const Rect& part);

    Surface* m_target;
    DrawState m_state;
    DrawRecord* m_record = nullptr;
    Image m_textTarget;
    const std::uint32_t* m_textPixels = nullptr;
    Size m_textSize;
    Image m_textInk;
    Color m_textInkColor = 0;
};

} // namespace plat
