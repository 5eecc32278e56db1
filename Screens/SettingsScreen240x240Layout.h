/*
 * Sizes the shared settings page to 240 by 188 and forwards the layout calls to the base class.
 */
#pragma once

#include "Screens/SettingsScreenLayout.h"

class SettingsScreen240x240Layout : public SettingsScreenLayout {
public:
    SettingsScreen240x240Layout() : SettingsScreenLayout(240, 188) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
