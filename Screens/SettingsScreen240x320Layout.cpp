/*
 * Describes the 240 by 268 settings page with both options, as one table used for building and
 * drawing alike.
 */
#include "Screens/SettingsScreen240x320Layout.h"

namespace {
// Tab indexes 0 and 1 match the focusedOption values that updateCheckBoxFocus tests.
const SettingsScreenLayout::Parts kParts{"Settings Titlebar P", ImageType::settingsTitleBarPortrait, "Settings Footer P", ImageType::helpFooterPortrait, 252,
                                         {"Always Fullscreen P", 15, 55, 193, 25, 0}, {"Allow Streaming P", 15, 110, 203, 27, 1}};
}

bool SettingsScreen240x320Layout::create() { return build(kParts); }

long SettingsScreen240x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void SettingsScreen240x320Layout::layoutSwitch(bool on, bool) { activate(on); }
