/*
 * Sizes the shared warning layout for portrait, 240 by 268, and overrides the hooks that pass on
 * its geometry.
 */
#pragma once

#include "Screens/DataWarningScreenLayout.h"

class DataWarningScreen240x320Layout : public DataWarningScreenLayout {
public:
    DataWarningScreen240x320Layout() : DataWarningScreenLayout(240, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
