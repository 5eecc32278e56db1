/*
 * Sizes the shared warning layout for landscape, 320 by 188, leaving the real work to the base
 * class.
 */
#pragma once

#include "Screens/DataWarningScreenLayout.h"

class DataWarningScreen320x240Layout : public DataWarningScreenLayout {
public:
    DataWarningScreen320x240Layout() : DataWarningScreenLayout(320, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
