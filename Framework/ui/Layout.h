#pragma once

#include "Framework/ui/Control.h"

// One arrangement of a screen's controls for one orientation: builds them
// into its owner when created, draws them by name in a fixed order.
class Layout : public Control {
public:
    Layout(int width, int height) : Control(width, height) { kind = KivoControlType::Layout; }

    // (true, false) when selected or re-selected, (false, false) when another
    // orientation's layout takes over, (false, true) when the screen is left.
    virtual void layoutSwitch(bool activate, bool exiting) {}

    Container* getOwner() const { return owner; }
    void setOwner(Container* c) { owner = c; }
    int getIndex() const { return index; }
    void setIndex(int i) { index = i; }

protected:
    Container* owner = nullptr; // not owned
    int index = 0;
};
