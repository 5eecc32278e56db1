#pragma once

#include "Framework/ui/Animation.h"

class Control;

// Moves a control in a straight line from one position (relative to its
// parent) to another over `duration` ms, at `rate` frames per second, after
// `delay` ms. The control is not owned.
class MoveAnimation : public Animation {
public:
    explicit MoveAnimation(Control* control);
    MoveAnimation(Control* control, int fromX, int fromY, int toX, int toY, unsigned duration, unsigned rate,
                  unsigned delay);

    // Sets the path and timing; the next queued start begins a new run.
    bool reset(int fromX, int fromY, int toX, int toY, unsigned duration, unsigned rate, unsigned delay);

    Control* getControl() const { return control; }
    int getFromX() const { return fromX; }
    int getFromY() const { return fromY; }
    int getToX() const { return toX; }
    int getToY() const { return toY; }

protected:
    MoveAnimation(AnimationType type, Control* control);
    long render() override;

    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    Control* control = nullptr; // not owned
};
