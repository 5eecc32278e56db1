/*
 * Describes the 320 by 188 settings page with both options and landscape pictures; the base class
 * reads it to build and to draw.
 */
#include "Screens/SettingsScreen320x240Layout.h"

namespace {
// The boxes lie at y 55 and 95, above the footer at 168.
const SettingsScreenLayout::Parts kParts{"Settings Titlebar L", ImageType::settingsTitleBarLandscape, "Settings Footer L", ImageType::helpFooterLandscape, 168,
                                         {"Always Fullscreen L", 10, 55, 286, 25, 0}, {"Allow Streaming L", 10, 95, 270, 25, 1}};
}

bool SettingsScreen320x240Layout::create() { return build(kParts); }

long SettingsScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void SettingsScreen320x240Layout::layoutSwitch(bool on, bool) { activate(on); }
