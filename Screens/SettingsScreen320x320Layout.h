/*
 * Sizes the shared settings page to 320 by 250; the base class does the rest.
 */
#pragma once

#include "Screens/SettingsScreenLayout.h"

class SettingsScreen320x320Layout : public SettingsScreenLayout {
public:
    SettingsScreen320x320Layout() : SettingsScreenLayout(320, 250) {}
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void layoutSwitch(bool activate, bool exiting) override;
};
