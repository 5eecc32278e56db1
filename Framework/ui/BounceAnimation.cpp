/*
 * Chains random straight legs into an endless bounce. The constructor picks the first leg;
 * whenever the base render reports 0, the next leg is installed and the animation queued again.
 */
#include "Framework/ui/BounceAnimation.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Container.h"

BounceAnimation::BounceAnimation(Control* control) : MoveAnimation(AnimationType::Bounce, control)
{
    selectPath();
}

bool BounceAnimation::selectPath()
{
    if (!control || !control->getParent())
        return false;
    const Container* parent = control->getParent();
    // Largest left and top offsets that keep the control inside its parent; 0 when it is the
    // larger one. A 50 wide control in a 200 wide parent gets w = 150.
    const int w = std::max(0, parent->getWidth() - control->getWidth());
    const int h = std::max(0, parent->getHeight() - control->getHeight());
    auto rnd = [](int n) { return static_cast<int>(Utils::random(static_cast<unsigned>(n))); };

    if (fromX == 0 && fromY == 0 && toX == 0 && toY == 0) {
        switch (rnd(3)) {
        case 0:
            toX = rnd(w);
            toY = 0;
            break;
        case 1:
            toX = w;
            toY = rnd(h);
            break;
        case 2:
            toX = rnd(w);
            toY = h;
            break;
        default:
            toX = 0;
            toY = rnd(h);
            break;
        }
    }

    int fx = fromX, fy = fromY, tx = toX, ty = toY;
    // The new leg starts where the last one ended. With w = 150, an end at (60, 0) leads to x =
    // 150 at a random height, and the next such leg to x = 0. Corners count as top or bottom, as
    // this test comes first.
    if (toY == 0 || toY == h) {
        fx = toX;
        fy = toY;
        ty = rnd(h);
        tx = leftRightToggle ? 0 : w;
        leftRightToggle = !leftRightToggle;
    } else if (toX == 0 || toX == w) {
        fx = toX;
        fy = toY;
        tx = rnd(w);
        ty = topBottomToggle ? 0 : h;
        topBottomToggle = !topBottomToggle;
    }
    // Each leg takes its own random length (the fixed second alternative is not used).
    const unsigned legMs = Utils::random(kMinLegMs, kMaxLegMs);
    return reset(fx, fy, tx, ty, legMs, kLegRate, 0);
}

long BounceAnimation::render()
{
    const long r = MoveAnimation::render();
    if (r != 0)
        return r;
    selectPath();
    if (control)
        control->queueAnimation(AnimationType::Bounce);
    // Not 0, which would tell the caller that the animation has finished.
    return 1;
}
