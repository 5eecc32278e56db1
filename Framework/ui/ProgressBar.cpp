/*
 * Shows progress by drawing one picture over another and clipping the upper one to a percentage of
 * its width. create() makes both pictures and enters them in the parent; until then render() and
 * setPercent() fail. Since the pictures are not children of the bar, it passes its own size and
 * position on to them.
 */
#include "Framework/ui/ProgressBar.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Image.h"

#include <algorithm>

bool ProgressBar::create()
{
    if (!parent)
        return false;
    background = Control::createImage(ImageType::progressBg, Utils::uniqueName("ProgressBg"), parent, nullptr);
    foreground = Control::createImage(ImageType::progressFg, Utils::uniqueName("ProgressFg"), parent, nullptr);
    if (!background || !foreground)
        return false;
    if (!parent->addControl(background) || !parent->addControl(foreground))
        return false;
    background->setPosition(x, y, false);
    foreground->setPosition(x, y, false);
    // Comes before the two calls below, which use the height taken over here.
    setDimensions(width, foreground->getHeight());
    background->setDimensions(width, height);
    foreground->setDimensions(width, height);
    // The track picture may be wider than the bar: keep it to the bar.
    background->setClipPercent(0, 0, 100, 100);
    return true;
}

long ProgressBar::render(DrawContext* dc, unsigned long bits)
{
    if (!background || !foreground)
        return -1;
    // Repeated at each draw so that a bar resized after create() resizes its pictures too.
    background->setDimensions(width, height);
    foreground->setDimensions(width, height);
    const long back = background->renderControl(dc, bits);
    if (back < 0)
        return -1;
    const long front = foreground->renderControl(dc, bits);
    if (front < 0)
        return -1;
    return std::max(back, front);
}

// Works before create() as well: the position is stored, and create() puts the pictures there.
void ProgressBar::setPosition(int px, int py, bool)
{
    if (background)
        background->setPosition(px, py, false);
    if (foreground)
        foreground->setPosition(px, py, false);
    Control::setPosition(px, py, false);
}

bool ProgressBar::setPercent(int percent)
{
    if (!foreground)
        return false;
    // On a bar 200 wide, 25 shows the left 50 pixels; 130 counts as 100 and -5 as 0.
    return foreground->setClipPercent(0, 0, std::clamp(percent, 0, 100), 100);
}
