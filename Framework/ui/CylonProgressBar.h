#pragma once

#include "Framework/ui/Control.h"

class MoveAnimation;

// An indeterminate bar: over a background strip, two small pictures sweep
// from the middle of the bar out to its ends, pass after pass, while the bar
// is drawn. The pictures are siblings of the bar in its parent container;
// each sweep belongs to the picture it moves.
class CylonProgressBar : public Control {
public:
    static constexpr unsigned kPassMs = 1000;
    static constexpr unsigned kFirstPassRate = 8;
    static constexpr unsigned kPassRate = 10;

    CylonProgressBar() { kind = KivoControlType::CylonProgressBar; }

    // False without a parent container or when a picture cannot be made.
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    // Moving a made bar elsewhere restarts the sweep between the new ends.
    void setPosition(int x, int y, bool animated) override;
    void start();
    // The next draw starts a new pass.
    void stop();

    Control* getLeftPicture() const { return leftPicture; }
    Control* getRightPicture() const { return rightPicture; }
    Control* getBackground() const { return background; }
    MoveAnimation* getLeftSweep() const { return leftSweep; }
    MoveAnimation* getRightSweep() const { return rightSweep; }

private:
    void computeEnds(int barX);
    void restart(int barY);

    Control* leftPicture = nullptr;  // the container's
    Control* rightPicture = nullptr; // the container's
    Control* background = nullptr;   // the container's
    MoveAnimation* leftSweep = nullptr;  // the left picture's
    MoveAnimation* rightSweep = nullptr; // the right picture's
    int leftStartX = 0;
    int rightStartX = 0;
    int leftEndX = 0;
    int rightEndX = 0;
};
