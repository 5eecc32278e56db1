#include "Framework/ui/MarqueeAnimation.h"

#include "Framework/ui/TextBox.h"

MarqueeAnimation::MarqueeAnimation(Control* control) : MoveAnimation(AnimationType::Marquee, control) {}

long MarqueeAnimation::render()
{
    const long r = MoveAnimation::render();
    if (r != 0)
        return r;
    // The pass has just ended: the box restarts it; the next frame 1 ms later.
    if (auto* box = dynamic_cast<TextBox*>(control))
        box->resetMarquee();
    return 1;
}
