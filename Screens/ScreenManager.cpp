/*
 * Keeps one slot for each screen type and fills it on demand. create must run before any lookup,
 * since until then the count is 0 and every type is out of range. getScreen returns the slot's
 * screen or goes through createScreen, which constructs, initialises and stores it and then
 * enforces the limit.
 */
#include "Screens/ScreenManager.h"

#include "Framework/ui/Screen.h"
#include "Screens/DataWarningScreen.h"
#include "Screens/GuideScreen.h"
#include "Screens/HelpScreen.h"
#include "Screens/MainMenuScreen.h"
#include "Screens/PremiumContentSubScreen.h"
#include "Screens/PremiumPurchaseConfirmScreen.h"
#include "Screens/PremiumPurchaseScreen.h"
#include "Screens/PremiumPurchaseUnsubScreen.h"
#include "Screens/SettingsScreen.h"
#include "Screens/SplashScreen.h"
#include "Screens/StreamingScreen.h"

namespace {
// A function-local static is built on first use, so setMaker works even during static
// initialisation. All managers share it.
ScreenManager::Maker& maker()
{
    static ScreenManager::Maker m;
    return m;
}
}

ScreenManager::ScreenManager(int maxScreens) : maxScreens(maxScreens) {}

ScreenManager::~ScreenManager() = default;

void ScreenManager::setMaker(Maker m)
{
    maker() = std::move(m);
}

bool ScreenManager::create()
{
    // A second call fails and leaves the existing screens alone.
    if (count != 0)
        return false;
    // NoScreen serves as the number of slots, so valid types run from 0 to NoScreen - 1.
    screens.resize(static_cast<std::size_t>(ScreenType::NoScreen));
    count = static_cast<int>(ScreenType::NoScreen);
    return true;
}

bool ScreenManager::inRange(ScreenType type) const
{
    const int t = static_cast<int>(type);
    return t >= 0 && t < count;
}

Screen* ScreenManager::getScreen(ScreenType type)
{
    if (!inRange(type))
        return nullptr;
    if (Screen* s = screens[static_cast<std::size_t>(type)].get())
        return s;
    return createScreen(type);
}

// Deletes the screen, so pointers to it become invalid; the next getScreen makes a new one. An
// already empty slot also gives true.
bool ScreenManager::freeScreen(ScreenType type)
{
    if (!inRange(type))
        return false;
    screens[static_cast<std::size_t>(type)].reset();
    return true;
}

Screen* ScreenManager::constructScreen(ScreenType type)
{
    // A set maker replaces the whole switch: its null is final and does not fall back to the
    // built-in classes.
    if (maker())
        return maker()(type);
    switch (type) {
    case ScreenType::SplashScreen:
        return new SplashScreen;
    case ScreenType::DataWarningScreen:
        return new DataWarningScreen;
    case ScreenType::SettingsScreen:
        return new SettingsScreen;
    case ScreenType::HelpScreen:
        return new HelpScreen;
    case ScreenType::StreamingScreen:
        return new StreamingScreen;
    case ScreenType::GuideScreen:
        return new GuideScreen;
    case ScreenType::MainMenuScreen:
        return new MainMenuScreen;
    case ScreenType::PremiumContentSubScreen:
        return new PremiumContentSubScreen;
    case ScreenType::PremiumPurchaseScreen:
        return new PremiumPurchaseScreen;
    case ScreenType::PremiumPurchaseConfirmScreen:
        return new PremiumPurchaseConfirmScreen;
    case ScreenType::PremiumPurchaseUnsubScreen:
        return new PremiumPurchaseUnsubScreen;
    default:
        return nullptr;
    }
}

Screen* ScreenManager::createScreen(ScreenType type)
{
    if (!inRange(type))
        return nullptr;
    auto& slot = screens[static_cast<std::size_t>(type)];
    if (slot)
        return slot.get();
    // Owned from here on, so a screen whose create fails is deleted. The slot stays empty and a
    // later request tries again.
    std::unique_ptr<Screen> screen(constructScreen(type));
    if (!screen || !screen->create())
        return nullptr;
    screen->setCreated(true);
    screen->setScreenType(type);
    slot = std::move(screen);

    // With a limit of 3, making a fourth screen gives alive = 4, and the one with the smallest
    // last-shown time is deleted. A limit of 0 or less turns this off.
    if (maxScreens > 0) {
        int alive = 0;
        for (const auto& s : screens)
            alive += s ? 1 : 0;
        if (alive > maxScreens) {
            std::unique_ptr<Screen>* oldest = nullptr;
            for (auto& s : screens) {
                // The new screen is the one being returned, so it must not be chosen, however old
                // its shown time looks.
                if (!s || s.get() == slot.get())
                    continue;
                if (!oldest || s->getLastShownTime() < (*oldest)->getLastShownTime())
                    oldest = &s;
            }
            if (oldest)
                oldest->reset();
        }
    }
    return slot.get();
}
