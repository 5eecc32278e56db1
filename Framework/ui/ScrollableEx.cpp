/*
 * Draws a skinned scroll bar beside the scrolled control and turns taps and drags on it into
 * steps. The ten pictures come first; a derived setUpControl() then sets hasBar, vStep, lastStep
 * and tapStep and calls placeBar(), which fixes the geometry and composes the track and slider.
 * From there step places the slider while vPosition moves the content, so code that changes one
 * has to change the other. isInScrollTapBounds() names the zone under a press and notes where a
 * drag starts; setStepCount() pages and setDragStep() follows the drag.
 */
#include "Framework/ui/ScrollableEx.h"

#include "Framework/ui/Bitmap.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Image.h"
#include "platform/gfx/DrawContext.h"
#include "skins/Skin.h"

#include <algorithm>
#include <iterator>

namespace {

int heightOf(const Image* image)
{
    return image ? image->getHeight() : 0;
}

void drawPicture(DrawContext* dc, Image* picture, int px, int py)
{
    if (picture && picture->getBitmap())
        picture->getBitmap()->render(dc, px, py);
}

} // namespace

ScrollableEx::ScrollableEx()
{
    kind = KivoControlType::ScrollableEx;
}

ScrollableEx::~ScrollableEx() = default;

bool ScrollableEx::create()
{
    Scrollable::create();
    hScroll = false;
    return true;
}

bool ScrollableEx::makePart(ImageType type, Image*& slot)
{
    Image* made = Control::createImage(type, Skin::getName(type), parent, nullptr);
    if (!made)
        return false;
    made->setScreenField(screen);
    slot = made;
    return true;
}

bool ScrollableEx::setScrollBarTopImage(ImageType type)
{
    if (!makePart(type, barTop))
        return false;
    // The top piece sets the width and cap height for the whole bar; compose() uses that one cap
    // height for the bottom piece too, so both caps have to be equally high.
    barWidth = barTop->getWidth();
    barCapHeight = barTop->getHeight();
    return true;
}

bool ScrollableEx::setScrollBarMiddleImage(ImageType type) { return makePart(type, barMiddle); }
bool ScrollableEx::setScrollBarBottomImage(ImageType type) { return makePart(type, barBottom); }

bool ScrollableEx::setScrollSliderTopImage(ImageType type)
{
    if (!makePart(type, sliderTopImage))
        return false;
    sliderWidth = sliderTopImage->getWidth();
    sliderCapHeight = sliderTopImage->getHeight();
    return true;
}

bool ScrollableEx::setScrollSliderMiddleImage(ImageType type) { return makePart(type, sliderMiddle); }
bool ScrollableEx::setScrollSliderBottomImage(ImageType type) { return makePart(type, sliderBottom); }
bool ScrollableEx::setScrollBarUpArrowNormalImage(ImageType type) { return makePart(type, upArrowPicture); }
bool ScrollableEx::setScrollBarUpArrowFocusImage(ImageType type) { return makePart(type, upArrowPressed); }
bool ScrollableEx::setScrollBarDownArrowNormalImage(ImageType type) { return makePart(type, downArrowPicture); }
bool ScrollableEx::setScrollBarDownArrowFocusImage(ImageType type) { return makePart(type, downArrowPressed); }

bool ScrollableEx::setScrollBarImage(const ImageType* types)
{
    // types has to hold ten entries: track top, middle and bottom, the same three for the slider,
    // then up arrow normal and pressed, down arrow normal and pressed.
    if (!types)
        return false;
    // Every setter runs, whatever the ones before answered.
    const bool made[kImageCount] = {
        setScrollBarTopImage(types[0]),           setScrollBarMiddleImage(types[1]),
        setScrollBarBottomImage(types[2]),        setScrollSliderTopImage(types[3]),
        setScrollSliderMiddleImage(types[4]),     setScrollSliderBottomImage(types[5]),
        setScrollBarUpArrowNormalImage(types[6]), setScrollBarUpArrowFocusImage(types[7]),
        setScrollBarDownArrowNormalImage(types[8]), setScrollBarDownArrowFocusImage(types[9]),
    };
    return std::all_of(std::begin(made), std::end(made), [](bool ok) { return ok; });
}

bool ScrollableEx::setBkImage(Image* image)
{
    bkImage = image;
    useBkImage = true;
    if (image) {
        image->setPosition(x, y, false);
        if (!parent || !parent->addControl(image))
            return false;
    }
    return true;
}

bool ScrollableEx::setBkImage(ImageType type)
{
    Image* made = Control::createImage(type, Skin::getName(type), parent, nullptr);
    if (!made)
        return false;
    return setBkImage(made);
}

bool ScrollableEx::setBkColor(unsigned char red, unsigned char green, unsigned char blue, bool on)
{
    solidBackground = on;
    if (on)
        brush = plat::rgb(red, green, blue);
    return true;
}

void ScrollableEx::setMargins(int left, int right, int top, int bottom)
{
    marginLeft = left;
    marginRight = right;
    marginTop = top;
    marginBottom = bottom;
}

void ScrollableEx::setPosition(int px, int py, bool)
{
    if (bkImage)
        bkImage->setPosition(px, py, false);
    Control::setPosition(px, py, false);
}

bool ScrollableEx::slicesAndArrowsPresent() const
{
    return barTop && barMiddle && barBottom && sliderTopImage && sliderMiddle && sliderBottom && upArrowPicture
        && upArrowPressed && downArrowPicture && downArrowPressed;
}

bool ScrollableEx::barUsable() const
{
    return barOn && hasBar && travel > 0;
}

void ScrollableEx::setScales()
{
    // travel is how far the slider can move inside the track. With track 170, inset 2, slider 55
    // and 15 steps it is 111, so one step is 7.4 pixels and one pixel about 0.135 steps.
    travel = barLength - 2 * sliderInset - sliderLength;
    if (travel > 0 && lastStep > 0) {
        pixelsPerStep = static_cast<float>(travel) / static_cast<float>(lastStep);
        stepsPerPixel = static_cast<float>(lastStep) / static_cast<float>(travel);
    } else {
        pixelsPerStep = stepsPerPixel = 0.0f;
    }
}

// The arrow pictures are used unchecked, so callers test slicesAndArrowsPresent() first, and
// lastStep has to be set already because setScales() reads it. contentHeight is a divisor and must
// not be 0.
bool ScrollableEx::placeBar(int contentHeight)
{
    const int upHeight = upArrowPicture->getHeight();
    barLength = height - 2 * upHeight - marginTop - marginBottom;
    // The slider is to the track as the track is to the content: height 200 with 15-pixel arrows
    // and no margins gives a track of 170, and with inset 2 and content 500 the slider is 166 *
    // 166 / 500 = 55. Three cap heights are the minimum, which leaves room for a middle part.
    sliderLength = std::max(3 * sliderCapHeight, (barLength - 2 * sliderInset) * (barLength - 2 * sliderInset) / contentHeight);
    upArrowY = relativeY + marginTop;
    barY = upArrowY + upHeight;
    downArrowY = barY + barLength;
    barX = relativeX + width - marginRight - barWidth;
    setScales();
    const bool track = createScrollBarImage();
    const bool slider = createSliderImage();
    return track && slider;
}

// render() computes the slider's place with the same sum from upArrowY; change both together, or
// the drawn slider and the one that is hit drift apart.
int ScrollableEx::sliderTop() const
{
    return static_cast<int>(static_cast<float>(step) * pixelsPerStep + static_cast<float>(relativeY)
                            + static_cast<float>(marginTop) + static_cast<float>(heightOf(upArrowPicture))
                            + static_cast<float>(sliderInset));
}

bool ScrollableEx::inBarColumn(int px) const
{
    const int right = x - marginRight + width;
    return px >= right - barWidth && px <= right;
}

TapZone ScrollableEx::isInScrollTapBounds(int px, int py)
{
    if (!barUsable() || !inBarColumn(px))
        return TapZone::Outside;
    const int s = sliderTop();
    const int upHeight = heightOf(upArrowPicture);
    const int downHeight = heightOf(downArrowPicture);
    const int upTop = relativeY + marginTop;
    // The arrow is tested before the track, so with an inset of 0 the row they share counts as the
    // arrow.
    if (py >= upTop && py <= upTop + upHeight)
        return TapZone::UpArrow;
    if ((py >= y + marginTop + sliderInset + upHeight && py < s)
        || (py > s + sliderLength && py < y + height - sliderInset - marginBottom - downHeight))
        return TapZone::Track;
    if (py >= y + height - marginBottom - downHeight && py <= y + height - marginBottom)
        return TapZone::DownArrow;
    // Only the slider itself is grabbed, not the gaps at the track's ends.
    if (py >= s && py <= s + sliderLength) {
        // setDragStep() measures from here, so a drag has to begin with this test.
        dragAnchor = py;
        return TapZone::Slider;
    }
    return TapZone::Outside;
}

bool ScrollableEx::isInScrollDragBounds(int px, int py)
{
    if (!barUsable() || !inBarColumn(px))
        return false;
    const int s = sliderTop();
    return py >= s && py <= s + sliderLength;
}

void ScrollableEx::setStepCount(int py)
{
    const int middle = sliderTop() + sliderLength / 2;
    if (py < middle) {
        step = std::max(0, step - tapStep);
        for (int i = 0; i < tapStep; ++i)
            Scrollable::up();
    } else {
        step = std::min(lastStep, step + tapStep);
        for (int i = 0; i < tapStep; ++i)
            Scrollable::down();
    }
    // Makes the next setDragStep() do nothing but clear the flag, so one press does not both page
    // and drag.
    paged = true;
    rowMemo = step;
}

void ScrollableEx::setDragStep(int py)
{
    if (paged) {
        paged = false;
        return;
    }
    const int anchor = dragAnchor;
    // More steps than there are change nothing: the count is bounded.
    auto stepsFor = [this](int pixels) {
        // Rounded down and then one added, so the smallest drag moves a step: at 0.135 steps per
        // pixel, 10 pixels give 1 + 1 = 2. The bound keeps the loops below short however far the
        // pointer is.
        return std::min(static_cast<int>(static_cast<float>(pixels) * stepsPerPixel) + 1, lastStep + 1);
    };
    if (py > anchor) {
        const int n = stepsFor(py - anchor);
        step = std::min(lastStep, step + n);
        for (int i = 0; i < n; ++i)
            Scrollable::down();
    } else if (py < anchor) {
        const int n = stepsFor(anchor - py);
        step = std::max(0, step - n);
        for (int i = 0; i < n; ++i)
            Scrollable::up();
    }
    // The next call then measures only the movement since this one.
    dragAnchor = py;
    paged = false;
}

std::unique_ptr<Image> ScrollableEx::compose(Image* top, Image* middle, Image* bottom, int w, int length, int cap,
                                             plat::Color key)
{
    if (!top || !middle || !bottom || w <= 0 || length <= 0)
        return nullptr;
    plat::Surface pixels(w, length);
    {
        plat::DrawContext dc(pixels);
        drawPicture(&dc, top, 0, 0);
        // Length 55 with caps of 5 draws the middle 45 times, one row further down each time, at
        // rows 5 to 49, and the bottom at 50. The bottom comes last so that it covers what a
        // taller middle piece spills over.
        for (int i = 0; i < length - 2 * cap; ++i)
            drawPicture(&dc, middle, 0, cap + i);
        drawPicture(&dc, bottom, 0, cap + std::max(0, length - 2 * cap));
    }
    // The drawing context has ended with its block before the surface it drew on is moved away.
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->image = plat::Picture(std::move(pixels));
    bitmap->width = w;
    bitmap->height = length;
    bitmap->colorKeyed = true;
    bitmap->colorKey = key;
    auto picture = std::make_unique<Image>();
    picture->setOwnedBitmap(std::move(bitmap));
    picture->setScreenField(screen);
    return picture;
}

bool ScrollableEx::createScrollBarImage()
{
    if (!barTop || !barMiddle || !barBottom)
        return false;
    // A failed compose() leaves null, and render() then answers -1 instead of drawing a bar of the
    // old length.
    trackPicture.reset();
    trackPicture = compose(barTop, barMiddle, barBottom, barWidth, barLength, barCapHeight, kTrackKey);
    return trackPicture != nullptr;
}

bool ScrollableEx::createSliderImage()
{
    if (!sliderTopImage || !sliderMiddle || !sliderBottom)
        return false;
    sliderPicture.reset();
    sliderPicture
        = compose(sliderTopImage, sliderMiddle, sliderBottom, sliderWidth, sliderLength, sliderCapHeight, kSliderKey);
    return sliderPicture != nullptr;
}

long ScrollableEx::render(DrawContext* dc, unsigned long bits)
{
    if (!screen || !dc)
        return -1;
    if (bkImage && useBkImage)
        bkImage->renderControl(dc, 0);
    else if (solidBackground && brush)
        dc->fillRect(plat::Rect::fromSize(x, y, width, height), *brush);

    if (hasBar && barOn) {
        if (!trackPicture || !sliderPicture)
            return -1;
        positionSeen = vPosition;
        atTop = vPosition == 0;
        atBottom = vPosition == getMaxVPosition();
        // A slider with no room to travel has no bar to show.
        if (travel > 0) {
            const int sliderY = static_cast<int>(static_cast<float>(step) * pixelsPerStep
                                                 + static_cast<float>(upArrowY + heightOf(upArrowPicture))
                                                 + static_cast<float>(sliderInset));
            // A press is shown for one frame: the frame that draws it clears arrowsPlain, and the
            // next takes the other branch, which resets pressedArrow. A press made between those
            // two frames is therefore not shown.
            if (arrowsPlain) {
                switch (pressedArrow) {
                case 1:
                    drawPicture(dc, upArrowPressed, barX, upArrowY);
                    drawPicture(dc, downArrowPicture, barX, downArrowY);
                    arrowsPlain = false;
                    break;
                case 2:
                    drawPicture(dc, upArrowPicture, barX, upArrowY);
                    drawPicture(dc, downArrowPressed, barX, downArrowY);
                    arrowsPlain = false;
                    break;
                case 0:
                    drawPicture(dc, upArrowPicture, barX, upArrowY);
                    drawPicture(dc, downArrowPicture, barX, downArrowY);
                    break;
                default:
                    break;
                }
            } else {
                drawPicture(dc, upArrowPicture, barX, upArrowY);
                drawPicture(dc, downArrowPicture, barX, downArrowY);
                pressedArrow = 0;
                arrowsPlain = true;
            }
            // Track before slider, so the slider ends up on top, one pixel in from the track's
            // left edge.
            drawPicture(dc, trackPicture.get(), barX, barY);
            drawPicture(dc, sliderPicture.get(), barX + 1, sliderY);
        }
    }

    const long result = Scrollable::render(dc, bits);
    // Holds after a frame that drew a pressed arrow; kPressedArrowMs then replaces the child's
    // result.
    if (!arrowsPlain && pressedArrow != 0 && barOn)
        return kPressedArrowMs;
    return result;
}
