/*
 * Moves a control along a straight line by working out its position from the clock at each frame,
 * so late or dropped frames do not slow the move. The path and timing come from a constructor or
 * from reset(), and render() reports the wait until the next frame.
 */
#include "Framework/ui/MoveAnimation.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Control.h"

MoveAnimation::MoveAnimation(Control* control) : MoveAnimation(AnimationType::Move, control) {}

MoveAnimation::MoveAnimation(AnimationType type, Control* control) : Animation(type), control(control) {}

MoveAnimation::MoveAnimation(Control* control, int fromX, int fromY, int toX, int toY, unsigned duration,
                             unsigned rate, unsigned delay)
    : Animation(AnimationType::Move), fromX(fromX), fromY(fromY), toX(toX), toY(toY), control(control)
{
    this->duration = duration;
    this->rate = rate;
    this->delay = delay;
}

bool MoveAnimation::reset(int fx, int fy, int tx, int ty, unsigned d, unsigned r, unsigned wait)
{
    fromX = fx;
    fromY = fy;
    toX = tx;
    toY = ty;
    duration = d;
    rate = r;
    delay = wait;
    running = false;
    return true;
}

long MoveAnimation::render()
{
    if (!control)
        return -1;
    now = static_cast<std::int32_t>(Utils::getTime());
    // Still in the delay: the rest of it is the wait, so start 1500 and now 1200 give 300.
    if (now < startTime)
        return startTime - now;
    // A zero duration would divide by zero; it jumps straight to the target instead.
    float t = duration == 0 ? 1.0f : static_cast<float>(now - startTime) / static_cast<float>(duration);
    // A frame that comes late still lands exactly on the target.
    if (now >= endTime)
        t = 1.0f;
    if (t < 0.0f || t > 1.0f)
        return -1;
    // From 10 to 110 with a quarter of the time gone gives 100 * 0.25 + 10 = 35; fractions are cut
    // off.
    const int px = static_cast<int>(static_cast<float>(toX - fromX) * t + static_cast<float>(fromX));
    const int py = static_cast<int>(static_cast<float>(toY - fromY) * t + static_cast<float>(fromY));
    control->setPosition(px, py, true);
    return nextRenderTime();
}
