/*
 * Edits two settings through working copies held by the screen. Entering loads the copies, the
 * layout's check boxes change them, and Done writes them to the properties before going back.
 * Cancel only posts Back, so its changes are dropped at the next entry.
 */
#include "Screens/SettingsScreen.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Softkey.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/ScreenSoftkey.h"
#include "Screens/SettingsScreen240x240Layout.h"
#include "Screens/SettingsScreen240x320Layout.h"
#include "Screens/SettingsScreen320x240Layout.h"
#include "Screens/SettingsScreen320x320Layout.h"

namespace {
constexpr const char* kFullScreen = "FullScreenModeByDefault";
constexpr const char* kStreaming = "AllowStreamingInBackground";
} // namespace

bool SettingsScreen::fullScreenChoice = false;

SettingsScreen::SettingsScreen() : Screen("SettingsScreen")
{
    // Any value other than "1", including a missing one, counts as off.
    fullScreenChoice = fullScreenChecked = PropertyManager::getProperty(kFullScreen) == "1";
}

// Writes the process-wide choice, not the working copy, so a tick that was never confirmed is not
// stored.
SettingsScreen::~SettingsScreen() { PropertyManager::setProperty(kFullScreen, fullScreenChoice ? "1" : "0"); }

bool SettingsScreen::create()
{
    if (Softkey* bar = ScreenSoftkey::make(*this)) {
        // The callback receives this screen as its data, so the screen must still exist when it
        // runs.
        bar->addMenuItem("Done", 0x1 | MenuItemFlag::Callback, Softkey::kLeft, KivoEvent::None, onSettingsDone, this);
        bar->addMenuItem("Cancel", 0x1 | MenuItemFlag::PostEvent, Softkey::kRight, KivoEvent::Back, nullptr, nullptr);
        bar->showMenu("Done", "Cancel");
    }
    return true;
}

void SettingsScreen::screenSwitch(bool entering, long)
{
    if (!entering)
        return;
    getRegistryCheckedStates();
    // Undoes a cancelled edit: with the choice off, ticking the box and pressing Cancel leaves the
    // copy true, and this line sets it back to false.
    fullScreenChecked = fullScreenAtEntry = fullScreenChoice;
}

void SettingsScreen::getRegistryCheckedStates() { streamingChecked = PropertyManager::getProperty(kStreaming) == "1"; }

void SettingsScreen::setRegistryCheckedStates()
{
    fullScreenChoice = fullScreenChecked;
    // Written now as well as at shut-down, so a run that does not end
    // cleanly keeps the choice.
    PropertyManager::setProperty(kFullScreen, fullScreenChoice ? "1" : "0");
    PropertyManager::setProperty(kStreaming, streamingChecked ? "1" : "0");
}

void SettingsScreen::onSettingsDone(void* data)
{
    if (auto* screen = static_cast<SettingsScreen*>(data)) {
        screen->setRegistryCheckedStates();
        // Compared with the value at entry, so ticking and unticking the box gives no message. The
        // alert comes after storing, so the settings are already written when it appears.
        if (screen->fullScreenAtEntry != screen->fullScreenChecked)
            Utils::KivoAlert("Changes to the full screen mode setting will take effect after you restart the application",
                             "DravikTV", "INFO");
    }
    // Posted even without a screen, so Done leaves the page in either case.
    Events::postEvent(KivoEvent::Back);
}

Layout* SettingsScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<SettingsScreen240x320Layout, SettingsScreen240x240Layout,
                                      SettingsScreen320x240Layout, SettingsScreen320x320Layout>;
    return Leaves::make(orientation);
}
