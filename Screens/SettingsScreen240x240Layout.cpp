/*
 * Describes the 240 by 188 settings page, which offers only the streaming option; the base class
 * builds and draws from this table.
 */
#include "Screens/SettingsScreen240x240Layout.h"

namespace {
// The null name leaves out the full-screen box, so the streaming box takes tab index 0.
const SettingsScreenLayout::Parts kParts{"Settings Titlebar S", ImageType::settingsTitleBarPortrait, "Settings Footer S", ImageType::helpFooterPortrait, 172,
                                         {nullptr, 0, 0, 0, 0, -1}, {"Allow Streaming S", 15, 80, 203, 27, 0}};
}

bool SettingsScreen240x240Layout::create() { return build(kParts); }

long SettingsScreen240x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void SettingsScreen240x240Layout::layoutSwitch(bool on, bool) { activate(on); }
