/*
 * Draws a text in a box, on one line or wrapped, and scrolls it as a marquee when it does not fit.
 * setText measures the new text and decides whether a marquee is needed; resetMarquee then works
 * out the distance and time of a pass and queues the animation. Animated setPosition calls move
 * only the text offset, which render reads on the next draw, while plain calls move the box
 * itself. For the marquee to be considered, useMarquee has to be on before the text changes.
 */
#include "Framework/ui/TextBox.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Font.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/MarqueeAnimation.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/DrawStateGuard.h"
#include "platform/gfx/TextFlags.h"

using namespace plat;

namespace {
// Stands between the two copies of a running text. render and resetMarquee must use the same gap,
// because the length of a pass is the text plus this gap.
constexpr const char* kSingleLineGap = "  ";
constexpr const char* kMultiLineGap = "\n\n";
} // namespace

TextBox::TextBox()
{
    kind = KivoControlType::TextBox;
}

TextBox::~TextBox() = default;

bool TextBox::create()
{
    setClipPercent(0, 0, 100, 100);
    return true;
}

Rect TextBox::textRect() const
{
    return {x + marginLeft, y + marginTop, x + width - marginRight, y + height - marginBottom};
}

long TextBox::render(DrawContext* dc, unsigned long)
{
    if (!dc)
        return 0;
    Font* f = style.currentFont();
    // Without a font nothing is drawn, not even the background.
    if (!f)
        return 0;
    dc->setFont(f->getFont());
    dc->setTextColor(style.getTextColor());

    if (bkImage && useBkImage)
        bkImage->renderControl(dc, 0);
    else if (const auto ground = style.background())
        dc->fillRect(Rect::fromSize(x, y, width, height), *ground);

    Rect rect = textRect();
    const bool running = marqueeOn && marqueeNeeded;
    const std::string* drawn = &text;
    if (running) {
        // Two copies make the loop seamless: when the first has moved out by its own length plus
        // the gap, the second stands exactly where the first began.
        marqueeText = text + (singleLine ? kSingleLineGap : kMultiLineGap) + text;
        drawn = &marqueeText;
    }

    unsigned flags = TextFlag::NoPrefix;
    // A running single line must not wrap, since it is wider than the box. Running multi-line text
    // still wraps and moves upwards.
    if (!(singleLine && running))
        flags |= TextFlag::WordBreak;
    if (singleLine) {
        flags |= TextFlag::SingleLine;
        if (vertical == VerticalPlacement::Center)
            flags |= TextFlag::VCenter;
        else if (vertical == VerticalPlacement::Bottom)
            flags |= TextFlag::Bottom;
        if (running) {
            flags |= TextFlag::NoClip;
        } else if (horizontal == HorizontalPlacement::Center) {
            flags |= TextFlag::Center;
        } else if (horizontal == HorizontalPlacement::Right) {
            flags |= TextFlag::Right;
        }
    } else {
        if (horizontal == HorizontalPlacement::Center)
            flags |= TextFlag::Center;
        if (running) {
            flags |= TextFlag::NoClip;
        } else if (autoAdjust && !scrollable && f->getHeight() > 0) {
            // (A box that grows to its text has no spare rows: trimming it
            // would only push its lines down past its foot.)
            const int spare = rect.height() % f->getHeight() + 1;
            // A rectangle 50 high with 16-pixel lines has 50 % 16 + 1 = 3 spare rows. Centred, the
            // top moves down 2 and the bottom up 1; otherwise all 3 come off the bottom.
            if (autoAdjustCentred) {
                rect.top += (spare + 1) / 2;
                rect.bottom -= spare / 2;
            } else {
                rect.bottom -= spare;
            }
        }
    }
    // Left out while running, as a moving text is meant to be seen in full.
    if (ellipsis && !running)
        flags |= TextFlag::EndEllipsis;
    if (scrollable)
        flags |= TextFlag::NoClip;

    Rect target = rect;
    if (running || scrollable) {
        // Measured with the same flags as the drawing, so that wrapping and size agree. The result
        // gives the size of a running text, whose position comes from the marquee offset, or the
        // whole rectangle of a scrollable one.
        const Rect measured = dc->calcTextRect(*drawn, rect, flags | TextFlag::CalcRect);
        if (running && singleLine)
            target = {marqueeX, y + marginTop, marqueeX + measured.width(), y + height - marginBottom};
        else if (running)
            target = {x + marginLeft, linesY(f->getHeight()), x + width - marginRight,
                      linesY(f->getHeight()) + measured.height()};
        else
            target = measured;
    }
    // A scrollable box takes the height of its text, so its size is up to date only after a draw.
    if (scrollable)
        setDimensions(width, target.bottom - target.top);
    if (running && !singleLine) {
        // Scrolling lines are shown whole: in a band of as many whole lines
        // as the box holds, moved a line at a time.
        DrawStateGuard keep(*dc);
        // Intersecting with the current clip keeps the band from drawing outside an area already
        // narrowed by the caller; the guard puts the old clip back.
        dc->selectClip(linesBand(f->getHeight()).intersected(dc->clipBox()));
        dc->drawText(*drawn, target, flags);
        return 0;
    }
    dc->drawText(*drawn, target, flags);
    return 0;
}

// Rounds the upward offset down to whole lines. With y 100, lines of 16 and marqueeY 75, the text
// has moved 25, which counts as one line, so it is drawn at 84. An offset that has not gone above
// the box is returned as it is.
int TextBox::linesY(int lineHeight) const
{
    if (lineHeight <= 0 || marqueeY >= y)
        return marqueeY;
    return y - (y - marqueeY) / lineHeight * lineHeight;
}

Rect TextBox::linesBand(int lineHeight) const
{
    // A box 50 high with 16-pixel lines gives a band of 3 lines, 48 pixels. A box lower than one
    // line keeps its full height, so that something still shows.
    const int lines = lineHeight > 0 ? height / lineHeight : 0;
    return {x, y, x + width, y + (lines > 0 ? lines * lineHeight : height)};
}

void TextBox::setPosition(int px, int py, bool animated)
{
    // An animated move carries the position of the text, not of the box: x and y stay put, and
    // only the axis the marquee runs along is taken.
    if (animated && marqueeOn) {
        if (singleLine)
            marqueeX = px;
        else
            marqueeY = py;
        return;
    }
    if (bkImage)
        bkImage->setPosition(px, py, false);
    const int oldX = x, oldY = y;
    Control::setPosition(px, py, false);
    // The pass runs from the box's own edge: a box that moves (a guide cell
    // whose highlight moved on, keeping its title) starts it again from there.
    if ((x != oldX || y != oldY) && marqueeOn && marqueeNeeded)
        resetMarquee();
}

bool TextBox::setText(const std::string& newText)
{
    // Setting the same text again leaves a running pass undisturbed, but also measures nothing,
    // even if the box size has changed since.
    if (newText == text)
        return true;
    text = newText;
    if (marqueeOn) {
        DrawContext* dc = Utils::getDrawDC();
        const int measured = singleLine ? textWidth(dc) : textHeight(dc);
        const int available
            = singleLine ? width - marginLeft - marginRight : height - marginTop - marginBottom;
        // A failed measurement is -1 and so counts as fitting in a box with room to spare. Text
        // that fits stops any pass still running from the previous text.
        marqueeNeeded = measured > available;
        if (marqueeNeeded)
            resetMarquee();
        else if (marquee)
            marquee->stop();
    }
    return true;
}

// Null clears the picture and succeeds. Otherwise the picture is placed at the box's corner and
// added to the parent container; without a parent the result is false, though the pointer is
// already set.
bool TextBox::setBkImage(Image* image)
{
    bkImage = image;
    if (!image)
        return true;
    image->setPosition(x, y, false);
    if (!parent)
        return false;
    return parent->addControl(image);
}

bool TextBox::setBkImage(ImageType type)
{
    Image* image = Control::createImage(type, Utils::uniqueName("TextBoxBg"), parent, nullptr);
    if (!image)
        return false;
    return setBkImage(image);
}

bool TextBox::setPlacement(VerticalPlacement v, HorizontalPlacement h)
{
    vertical = v;
    horizontal = h;
    return true;
}

void TextBox::setMargins(int left, int right, int top, int bottom)
{
    marginLeft = left;
    marginRight = right;
    marginTop = top;
    marginBottom = bottom;
}

void TextBox::setAutoAdjust(bool adjust, bool centred)
{
    autoAdjust = adjust;
    autoAdjustCentred = centred;
}

// Switching on only stores the settings. A pass starts with the next changed text that overflows,
// or through resetMarquee.
void TextBox::useMarquee(bool on, int speed)
{
    marqueeOn = on;
    marqueeSpeed = speed;
    if (!on && marquee)
        marquee->stop();
}

void TextBox::stopMarquee()
{
    if (marquee)
        marquee->stop();
}

bool TextBox::resetMarquee()
{
    if (!marqueeOn || !marqueeNeeded)
        return false;
    if (!marquee) {
        // The animation is made once and reused for later passes. Ownership is released only after
        // addAnimation accepts it; on refusal the unique_ptr deletes it and marquee stays null.
        auto made = std::make_unique<MarqueeAnimation>(this);
        if (!addAnimation(made.get()))
            return false;
        marquee = made.release(); // the control's animations own it now
    }
    // Stopped before measuring, so a missing font or draw context leaves no old pass running with
    // outdated distances.
    marquee->stop();
    Font* f = style.currentFont();
    DrawContext* dc = Utils::getDrawDC();
    if (!f || !dc)
        return false;

    int extent = 0;
    {
        DrawStateGuard keep(*dc);
        dc->setFont(f->getFont());
        if (singleLine) {
            const Rect r{x, y + marginTop, x + width, y + height - marginBottom};
            // The gap is measured along with the text, so the pass ends where the second copy
            // reaches the starting point.
            extent = dc->calcTextRect(text + kSingleLineGap, r,
                                      TextFlag::NoPrefix | TextFlag::CalcRect | TextFlag::NoClip | TextFlag::SingleLine)
                         .width();
        } else {
            const Rect r{x + marginLeft, y, x + width - marginRight, y + height};
            extent = dc->calcTextRect(text + kMultiLineGap, r, TextFlag::NoPrefix | TextFlag::CalcRect | TextFlag::WordBreak)
                         .height();
        }
    }
    const float factor = singleLine ? kSingleLineFactor : kMultiLineFactor;
    // The time grows with the distance, which keeps the pace even for short and long texts.
    // marqueeSpeed multiplies the time, so a larger value makes the text move more slowly.
    const float ms = static_cast<float>(extent) * factor * static_cast<float>(marqueeSpeed);
    const auto duration = ms > 0.0f ? static_cast<unsigned>(ms) : 0u;
    // A pass of no length could never begin, and would fail the box's every draw.
    if (duration == 0)
        return false;

    // The offset returns to the box's corner at once, so a draw before the first animation step
    // already shows the start of the text.
    marqueeX = x;
    marqueeY = y;
    if (singleLine)
        marquee->reset(x, y, x - extent, y, duration, kMarqueeRate, 0);
    else
        marquee->reset(x, y, x, y - extent, duration, kMarqueeRate, 0);
    queueAnimation(AnimationType::Marquee);
    return true;
}

// Gives the width of one copy without the gap, or -1 when there is no draw context, no font or no
// result. The guard restores the font that was selected before.
int TextBox::textWidth(DrawContext* dc)
{
    Font* f = style.currentFont();
    if (!dc || !f)
        return -1;
    DrawStateGuard keep(*dc);
    dc->setFont(f->getFont());
    const auto extent = dc->textExtent(text);
    return extent ? extent->width : -1;
}

int TextBox::textHeight(DrawContext* dc)
{
    Font* f = style.currentFont();
    if (!dc || !f)
        return -1;
    DrawStateGuard keep(*dc);
    dc->setFont(f->getFont());
    // Wraps at the width between the side margins, as render does, so the height matches the lines
    // that will be drawn.
    const Rect r{x + marginLeft, y, x + width - marginRight, y + height};
    return dc->calcTextRect(text, r, TextFlag::NoPrefix | TextFlag::WordBreak | TextFlag::CalcRect).height();
}
