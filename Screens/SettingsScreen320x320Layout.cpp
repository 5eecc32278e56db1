/*
 * Describes the 320 by 250 settings page, which shows the streaming option alone, for the base
 * class to build and draw.
 */
#include "Screens/SettingsScreen320x320Layout.h"

namespace {
// Without a full-screen box, draw leaves the screen's full-screen value as it was.
const SettingsScreenLayout::Parts kParts{"Settings Titlebar S320", ImageType::settingsTitleBarLandscape, "Settings Footer S320", ImageType::helpFooterLandscape, 230,
                                         {nullptr, 0, 0, 0, 0, -1}, {"Allow Streaming S320", 17, 98, 270, 25, 1}};
}

bool SettingsScreen320x320Layout::create() { return build(kParts); }

long SettingsScreen320x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void SettingsScreen320x320Layout::layoutSwitch(bool on, bool) { activate(on); }
