/*
 * Shows part of a larger control by drawing it shifted up and left under a clip. The moving
 * methods only change vPosition and hPosition, held between 0 and how far the content exceeds the
 * visible area; render() turns them into the child's position. setControl() has to come before
 * enableArrows() and the position setters, which do nothing without a child.
 */
#include "Framework/ui/Scrollable.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Image.h"
#include "platform/gfx/DrawContext.h"

#include <algorithm>

bool Scrollable::create()
{
    setClipPercent(0, 0, 100, 100);
    upArrow = Control::createImage(ImageType::arrowUp, Utils::uniqueName("TextBoxUpArrow"), parent, nullptr);
    if (upArrow)
        upArrowHeight = upArrow->getHeight();
    downArrow = Control::createImage(ImageType::arrowDown, Utils::uniqueName("TextBoxDownArrow"), parent, nullptr);
    if (downArrow)
        downArrowHeight = downArrow->getHeight();
    return true;
}

bool Scrollable::setControl(Control* control)
{
    if (!control)
        return false;
    scrolled = control;
    return true;
}

bool Scrollable::setVStep(int pixels)
{
    vStep = pixels;
    return true;
}

bool Scrollable::setHStep(int pixels)
{
    hStep = pixels;
    return true;
}

int Scrollable::visibleBand() const
{
    const int band = arrowsOn ? height - upArrowHeight - downArrowHeight : height;
    // Height 200 with two 15-pixel arrows leaves 170; a line height of 16 cuts that to 160. A band
    // shorter than one line is kept as it is, since rounding would make it 0.
    return lineHeight > 0 && band >= lineHeight ? band - band % lineHeight : band;
}

int Scrollable::getMaxVPosition() const
{
    return scrolled ? std::max(0, scrolled->getHeight() - visibleBand()) : 0;
}

int Scrollable::getMaxHPosition() const
{
    return scrolled ? std::max(0, scrolled->getWidth() - width) : 0;
}

void Scrollable::up()
{
    // Clamping against the current maximum also pulls the position back in when the content has
    // become shorter.
    if (vScroll)
        vPosition = std::clamp(vPosition - vStep, 0, getMaxVPosition());
}

void Scrollable::down()
{
    if (vScroll && scrolled)
        vPosition = std::clamp(vPosition + vStep, 0, getMaxVPosition());
}

void Scrollable::left()
{
    if (hScroll)
        hPosition = std::clamp(hPosition - hStep, 0, getMaxHPosition());
}

void Scrollable::right()
{
    if (hScroll && scrolled)
        hPosition = std::clamp(hPosition + hStep, 0, getMaxHPosition());
}

bool Scrollable::setVPosition(int pixels)
{
    if (!scrolled)
        return false;
    vPosition = std::clamp(pixels, 0, getMaxVPosition());
    return true;
}

bool Scrollable::setHPosition(int pixels)
{
    if (!scrolled)
        return false;
    hPosition = std::clamp(pixels, 0, getMaxHPosition());
    return true;
}

bool Scrollable::setVPositionByPercent(float percent)
{
    if (!scrolled || percent < 0.0f || percent > 100.0f)
        return false;
    // A share of the scrollable distance, not of the content: content 500 seen through 200 puts 50
    // percent at about 150.
    return setVPosition(static_cast<int>(percent * 0.01f * static_cast<float>(getMaxVPosition())));
}

bool Scrollable::setHPositionByPercent(float percent)
{
    if (!scrolled || percent < 0.0f || percent > 100.0f)
        return false;
    return setHPosition(static_cast<int>(percent * 0.01f * static_cast<float>(getMaxHPosition())));
}

void Scrollable::enableArrows()
{
    if (!scrolled)
        return;
    const int widest = std::max(upArrow ? upArrow->getWidth() : 0, downArrow ? downArrow->getWidth() : 0);
    // Every call takes the arrow width off again, so call this once per scrolled control.
    scrolled->setDimensions(scrolled->getWidth() - widest, scrolled->getHeight());
    arrowsOn = true;
}

void Scrollable::setLineHeight(int pixels)
{
    lineHeight = std::max(0, pixels);
    // Turning line mode off with 0 leaves vStep at the last line height.
    if (lineHeight > 0)
        vStep = lineHeight;
}

long Scrollable::render(DrawContext* dc, unsigned long bits)
{
    if (!scrolled || !dc)
        return 0;
    if (arrowsOn || lineHeight > 0) {
        const int top = arrowsOn ? upArrowHeight : 0;
        setClip(0, top, width, visibleBand());
        // In force for this frame too, not only from the next one on.
        if (clipEnabled)
            dc->selectClip(plat::Rect::fromSize(x + clipX, y + clipY, clipWidth, clipHeight));
        // At y 100 with a 15-pixel arrow and vPosition 40 the child starts at 75, so its first 40
        // pixels lie above the band that begins at 115.
        scrolled->setPosition(x - hPosition, y + top - vPosition, false);
    } else {
        scrolled->setPosition(x - hPosition, y - vPosition, false);
    }

    // Clipped only by the scroller.
    scrolled->disableClip();
    const long result = scrolled->renderControl(dc, bits);
    scrolled->enableClip();

    const int maxV = getMaxVPosition();
    // Once the content fits, only another enableArrows() brings the arrows back, even if the
    // content grows later.
    if (maxV == 0 && arrowsOn) {
        arrowsOn = false;
        // The band between the arrows goes with them: from the next frame on
        // the control is seen through the whole scroller.
        setClipPercent(0, 0, 100, 100);
    }
    if (arrowsOn) {
        // The arrows lie outside the band, so the clip is lifted to draw them and applied again
        // afterwards.
        restoreClip(dc);
        if (vPosition > 0 && upArrow) {
            upArrow->setPosition(x + width - upArrow->getWidth(), y, false);
            upArrow->renderControl(dc, bits);
        }
        if (vPosition < maxV && downArrow) {
            downArrow->setPosition(x + width - downArrow->getWidth(), y + height - downArrowHeight, false);
            downArrow->renderControl(dc, bits);
        }
        applyClip(dc);
    }
    return result;
}
