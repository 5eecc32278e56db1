/*
 * Sizes the shared settings page to 240 by 268; the base class does the rest.
 */
#pragma once

#include "Screens/SettingsScreenLayout.h"

class SettingsScreen240x320Layout : public SettingsScreenLayout {
public:
    SettingsScreen240x320Layout() : SettingsScreenLayout(240, 268) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
