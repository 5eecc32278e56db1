/*
 * Sizes the shared warning layout at 320 by 250 and hands creation, drawing and activation to the
 * base.
 */
#pragma once

#include "Screens/DataWarningScreenLayout.h"

class DataWarningScreen320x320Layout : public DataWarningScreenLayout {
public:
    DataWarningScreen320x320Layout() : DataWarningScreenLayout(320, 250) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
