#pragma once

#include "Framework/ui/Control.h"

// A window onto another control (usually a multi-line text box) that moves
// it by fixed steps and clamps at its ends, optionally with up and down
// arrows at its right edge. The scrolled control is not owned: it lives in
// the same container, as do the arrows.
class Scrollable : public Control {
public:
    static constexpr int kDefaultStep = 5;

    Scrollable() { kind = KivoControlType::Scrollable; }

    // Clip to the whole control, and the two arrows; true even without arrows.
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    virtual void setStepCount(int) {}
    virtual bool isTop() { return true; }
    virtual bool isBottom() { return false; }
    virtual bool isInScrollBarBounds(int, int) { return false; }

    bool setControl(Control* control);
    Control* getControl() const { return scrolled; }
    bool setVStep(int pixels);
    bool setHStep(int pixels);
    int getVStep() const { return vStep; }
    int getHStep() const { return hStep; }
    void setVScroll(bool on) { vScroll = on; }
    void setHScroll(bool on) { hScroll = on; }
    void setAutoScroll(bool on) { autoScroll = on; }
    // False while auto-scroll is set.
    bool getVScroll() const { return vScroll && !autoScroll; }
    bool getHScroll() const { return hScroll && !autoScroll; }

    void up();
    void down();
    void left();
    void right();
    // Clamped to the range; false without a scrolled control.
    bool setVPosition(int pixels);
    bool setHPosition(int pixels);
    // False without a scrolled control or for a percent outside 0 to 100.
    bool setVPositionByPercent(float percent);
    bool setHPositionByPercent(float percent);
    int getVPosition() const { return vPosition; }
    int getHPosition() const { return hPosition; }
    // How far the control can move: its height less the band it is seen in
    // (the whole scroller, or the part between the arrows).
    int getMaxVPosition() const;
    int getMaxHPosition() const;
    // Narrows the scrolled control by the wider arrow and shows the arrows.
    void enableArrows();
    // Scrolls by whole lines of `pixels` (a text's line height): the vertical
    // step becomes one line and the band the control is seen in holds whole
    // lines only, the spare rows at its foot left empty. 0 turns it off.
    void setLineHeight(int pixels);
    int getLineHeight() const { return lineHeight; }
    // The height the control is seen through.
    int getVisibleBand() const { return visibleBand(); }
    bool areArrowsOn() const { return arrowsOn; }
    Control* getUpArrow() const { return upArrow; }
    Control* getDownArrow() const { return downArrow; }

protected:
    int visibleBand() const;

    Control* scrolled = nullptr; // the container's
    bool vScroll = true;
    bool hScroll = true;
    int vStep = kDefaultStep;
    int hStep = kDefaultStep;
    int vPosition = 0;
    int hPosition = 0;
    bool autoScroll = false;
    bool arrowsOn = false;
    int lineHeight = 0;
    int upArrowHeight = 0;
    int downArrowHeight = 0;
    Control* upArrow = nullptr;   // the container's
    Control* downArrow = nullptr; // the container's
};
