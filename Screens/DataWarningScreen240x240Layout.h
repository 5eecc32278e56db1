/*
 * Fixes the shared warning layout at 240 by 188 and routes creation, drawing and activation to it.
 */
#pragma once

#include "Screens/DataWarningScreenLayout.h"

class DataWarningScreen240x240Layout : public DataWarningScreenLayout {
public:
    DataWarningScreen240x240Layout() : DataWarningScreenLayout(240, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
