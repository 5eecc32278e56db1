#pragma once

#include "Framework/ui/MoveAnimation.h"

// The text box marquee: one pass of a move; when it ends the text box starts
// the next pass, so the text loops. Its owner fills the path with reset().
class MarqueeAnimation : public MoveAnimation {
public:
    explicit MarqueeAnimation(Control* control);

protected:
    long render() override;
};
