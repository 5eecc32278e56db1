#include "Screens/GuideScreen.h"

#include "Framework/base/ScreenType.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Softkey.h"
#include "Screens/GuideScreen240x240Layout.h"
#include "Screens/GuideScreen240x320Layout.h"
#include "Screens/GuideScreen320x240Layout.h"
#include "Screens/GuideScreen320x320Layout.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/ScreenSoftkey.h"

#include <cstdint>

bool GuideScreen::create()
{
    if (Softkey* bar = ScreenSoftkey::make(*this)) {
        constexpr std::uint32_t post = 0x1 | MenuItemFlag::PostEvent;
        auto screenData = [](ScreenType t) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(t)); };
        bar->addMenuItem("Shortcuts", post, Softkey::kRight, KivoEvent::SetScreen, nullptr,
                         screenData(ScreenType::MainMenuScreen));
        bar->addMenuItem("Subscriptions", post, Softkey::kRight, KivoEvent::SetScreen, nullptr,
                         screenData(ScreenType::PremiumContentSubScreen));
        bar->addMenuItem("Settings", post, Softkey::kRight, KivoEvent::SetScreen, nullptr,
                         screenData(ScreenType::SettingsScreen));
        bar->addMenuItem("Help", post, Softkey::kRight, KivoEvent::SetScreen, nullptr,
                         screenData(ScreenType::HelpScreen));
        bar->addMenuItem("Exit", post, Softkey::kRight, KivoEvent::Exit, nullptr, nullptr);
        bar->addMenuItem("Back", post, Softkey::kLeft, KivoEvent::GuideBack, nullptr, nullptr);
        bar->showMenu("Back", "Options");
    }
    return true;
}

void GuideScreen::screenSwitch(bool, long) {}

Layout* GuideScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<GuideScreen240x320Layout, GuideScreen240x240Layout,
                                      GuideScreen320x240Layout, GuideScreen320x320Layout>;
    return Leaves::make(orientation);
}
