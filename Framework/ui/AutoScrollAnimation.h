#pragma once

#include "Framework/ui/Animation.h"

class Scrollable;

// Offered for scrolling views; it keeps none of its arguments and, with no
// duration or rate, can never begin. No code makes one.
class AutoScrollAnimation : public Animation {
public:
    AutoScrollAnimation(Scrollable* target, int from, int to, bool vertical, unsigned duration);

protected:
    long render() override { return 0; }
};
