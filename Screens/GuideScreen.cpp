/*
 * Sets up the guide's soft-key menu and chooses a layout for the orientation. Menu entries either
 * name a screen to open or post an event. Back posts GuideBack, which the guide view's handler
 * receives, so climbing a folder is done by the view and not by this screen.
 */
#include "Screens/GuideScreen.h"

#include "Framework/base/ScreenType.h"
#include "Framework/ui/Softkey.h"
#include "Screens/GuideScreen240x240Layout.h"
#include "Screens/GuideScreen240x320Layout.h"
#include "Screens/GuideScreen320x240Layout.h"
#include "Screens/GuideScreen320x320Layout.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/ScreenSoftkey.h"

bool GuideScreen::create()
{
    if (Softkey* bar = ScreenSoftkey::make(*this)) {
        ScreenSoftkey::addScreenItem(*bar, "Shortcuts", ScreenType::MainMenuScreen);
        ScreenSoftkey::addScreenItem(*bar, "Subscriptions", ScreenType::PremiumContentSubScreen);
        ScreenSoftkey::addScreenItem(*bar, "Settings", ScreenType::SettingsScreen);
        ScreenSoftkey::addScreenItem(*bar, "Help", ScreenType::HelpScreen);
        ScreenSoftkey::addEventItem(*bar, "Exit", Softkey::kRight, KivoEvent::Exit);
        ScreenSoftkey::addEventItem(*bar, "Back", Softkey::kLeft, KivoEvent::GuideBack);
        bar->showMenu("Back", "Options");
    }
    return true;
}

// Nothing to load or save here, as this class holds no state of its own.
void GuideScreen::screenSwitch(bool, long) {}

Layout* GuideScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<GuideScreen240x320Layout, GuideScreen240x240Layout,
                                      GuideScreen320x240Layout, GuideScreen320x320Layout>;
    return Leaves::make(orientation);
}
