#pragma once

#include "Framework/ui/Control.h"

// A determinate bar: the foreground picture over the background picture,
// clipped to a share of the bar's width. Both pictures are siblings of the
// bar in its parent container, which owns them. The bar takes the
// foreground picture's height when it is made.
class ProgressBar : public Control {
public:
    ProgressBar() { kind = KivoControlType::ProgressBar; }

    // False without a parent container or when a picture cannot be made or entered.
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void setPosition(int x, int y, bool animated) override;
    // Clamped to 0-100; false without a foreground. Draws nothing by itself.
    bool setPercent(int percent);

    Control* getForeground() const { return foreground; }
    Control* getBackground() const { return background; }

private:
    Control* foreground = nullptr; // the container's
    Control* background = nullptr; // the container's
};
