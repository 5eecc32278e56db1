/*
 * Asks before the data network is used and remembers whether to ask again. On entry the stored
 * setting is read into the checked flag. The layout shows that flag in its box and copies the box
 * back at each successful draw. Continue writes the flag to the setting and moves on to the splash
 * screen, while Exit only posts its event and stores nothing.
 */
#include "Screens/DataWarningScreen.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/events/Events.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Softkey.h"
#include "Screens/DataWarningScreen240x240Layout.h"
#include "Screens/DataWarningScreen240x320Layout.h"
#include "Screens/DataWarningScreen320x240Layout.h"
#include "Screens/DataWarningScreen320x320Layout.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/ScreenSoftkey.h"

namespace {
constexpr const char* kSetting = "NoDataWarningAtStartup";
}

bool DataWarningScreen::create()
{
    if (Softkey* bar = ScreenSoftkey::make(*this)) {
        bar->addMenuItem("Exit", 0x1 | MenuItemFlag::PostEvent, Softkey::kLeft, KivoEvent::Exit, nullptr, nullptr);
        bar->addMenuItem("Continue", 0x1 | MenuItemFlag::Callback, Softkey::kRight, KivoEvent::None,
                         onDataWarningContinue, this);
        bar->showMenu("Exit", "Continue");
    }
    return true;
}

void DataWarningScreen::screenSwitch(bool entering, long)
{
    if (entering)
        getRegistryCheckedStates();
}

// Only the exact text "1" ticks the box; any other value, an empty one included, leaves it clear.
void DataWarningScreen::getRegistryCheckedStates() { checked = PropertyManager::getProperty(kSetting) == "1"; }

void DataWarningScreen::setRegistryCheckedStates() { PropertyManager::setProperty(kSetting, checked ? "1" : "0"); }

void DataWarningScreen::onDataWarningContinue(void* screen)
{
    // The static callback gets the screen as a plain pointer; with a null one nothing is stored,
    // but the move below still happens.
    if (screen)
        static_cast<DataWarningScreen*>(screen)->setRegistryCheckedStates();
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::SplashScreen));
}

Layout* DataWarningScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<DataWarningScreen240x320Layout, DataWarningScreen240x240Layout,
                                      DataWarningScreen320x240Layout, DataWarningScreen320x320Layout>;
    return Leaves::make(orientation);
}
