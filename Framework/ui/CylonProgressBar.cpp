/*
 * Runs an endless two-picture sweep by restarting a pair of move animations each time a pass ends.
 * create() makes the pictures in the parent container and gives each its sweep; start() merely
 * queues the move, which begins when the picture is next drawn. render() draws the three pictures
 * itself and uses their answers to notice the end of a pass. Both restart() and the moving code
 * rely on the ends worked out by computeEnds().
 */
#include "Framework/ui/CylonProgressBar.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/MoveAnimation.h"

#include <algorithm>
#include <memory>

namespace {

// Gives the picture its sweep; null when its slots are taken (the sweep is then freed).
MoveAnimation* attach(Control* picture, std::unique_ptr<MoveAnimation> sweep)
{
    if (!picture->addAnimation(sweep.get()))
        return nullptr;
    // The picture's slot owns the sweep by now, so the local pointer must let go or it would be
    // deleted twice.
    return sweep.release();
}

} // namespace

// A bar at 10 with width 200 and pictures 20 wide sends the left one from 90 to 10 and the right
// one from 110 to 190. Needs both pictures, since their widths enter the sum.
void CylonProgressBar::computeEnds(int barX)
{
    leftStartX = barX + width / 2 - leftPicture->getWidth();
    rightStartX = barX + width / 2;
    leftEndX = barX;
    rightEndX = barX + width - rightPicture->getWidth();
}

bool CylonProgressBar::create()
{
    if (!parent)
        return false;
    // Children are looked up by name, so unique names let several bars share one container.
    leftPicture = Control::createImage(ImageType::cylonLeft, Utils::uniqueName("CylonLeft"), parent, nullptr);
    rightPicture = Control::createImage(ImageType::cylonRight, Utils::uniqueName("CylonRight"), parent, nullptr);
    background = Control::createImage(ImageType::cylonBg, Utils::uniqueName("CylonBg"), parent, nullptr);
    if (!leftPicture || !rightPicture || !background)
        return false;
    background->setPosition(x, y, false);
    computeEnds(x);
    leftSweep = attach(leftPicture, std::make_unique<MoveAnimation>(leftPicture, leftStartX, y, leftEndX, y, kPassMs,
                                                                    kFirstPassRate, 0));
    rightSweep = attach(rightPicture, std::make_unique<MoveAnimation>(rightPicture, rightStartX, y, rightEndX, y,
                                                                      kPassMs, kFirstPassRate, 0));
    if (!leftSweep || !rightSweep)
        return false;
    start();
    return true;
}

void CylonProgressBar::start()
{
    if (leftPicture)
        leftPicture->queueAnimation(AnimationType::Move);
    if (rightPicture)
        rightPicture->queueAnimation(AnimationType::Move);
}

void CylonProgressBar::stop()
{
    if (leftSweep)
        leftSweep->stop();
    if (rightSweep)
        rightSweep->stop();
}

// The sweeps are stopped, given their new path and only then queued again. Both must exist; the
// callers check that. Passes begun here use kPassRate, not the rate of the first pass.
void CylonProgressBar::restart(int barY)
{
    stop();
    leftSweep->reset(leftStartX, barY, leftEndX, barY, kPassMs, kPassRate, 0);
    rightSweep->reset(rightStartX, barY, rightEndX, barY, kPassMs, kPassRate, 0);
    start();
}

long CylonProgressBar::render(DrawContext* dc, unsigned long bits)
{
    if (!leftPicture || !rightPicture || !background || !leftSweep || !rightSweep)
        return -1;
    // The strip is drawn first so that the pictures lie on top of it.
    background->renderControl(dc, bits);
    const long left = leftPicture->renderControl(dc, bits);
    const long right = rightPicture->renderControl(dc, bits);
    if (left < 0 || right < 0)
        return -1;
    // An answer of 0 means that a picture wants no further frame, so its sweep is over. While both
    // still move, the sooner frame wins: 40 and 25 give 25.
    if (left != 0 && right != 0)
        return std::min(left, right);
    // A pass has ended: the next one begins a millisecond from now.
    restart(y);
    return 1;
}

void CylonProgressBar::setPosition(int px, int py, bool)
{
    // The background shows where the sweep was last laid out, so setting the same position again
    // does not interrupt a running pass. Before create() the parts are null and only the bar
    // itself is placed.
    if (leftPicture && rightPicture && background && leftSweep && rightSweep
        && (px != background->getRelativeX() || py != background->getRelativeY())) {
        computeEnds(px);
        restart(py);
        background->setPosition(px, py, false);
    }
    if (px != relativeX || py != relativeY)
        Control::setPosition(px, py, false);
}
