#pragma once

#include "Framework/ui/MoveAnimation.h"

// Bounces a control between the edges of its parent, one straight leg at a
// time, each leg from an edge point to another edge. No control of the
// system uses it.
class BounceAnimation : public MoveAnimation {
public:
    static constexpr unsigned kLegRate = 30;
    static constexpr unsigned kMinLegMs = 250;
    static constexpr unsigned kMaxLegMs = 2500;

    explicit BounceAnimation(Control* control);

    // Installs the next leg; false without control or parent.
    bool selectPath();

protected:
    long render() override;

    bool leftRightToggle = false;
    bool topBottomToggle = false;
};
