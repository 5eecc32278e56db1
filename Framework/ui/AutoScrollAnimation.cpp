/*
 * Passes on only its kind; duration and rate stay 0.
 */
#include "Framework/ui/AutoScrollAnimation.h"

AutoScrollAnimation::AutoScrollAnimation(Scrollable*, int, int, bool, unsigned) : Animation(AnimationType::AutoScroll) {}
