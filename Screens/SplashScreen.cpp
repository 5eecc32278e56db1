/*
 * Starts the login, then routes the user by its outcome. A failed login shows an alert and posts
 * Exit; a successful one queues the upgrade and break-timer requests and opens the main menu, or
 * on a first run waits for the welcome address. The service callbacks are static and take no
 * screen pointer, so they depend on no live splash screen. An accepted or mandatory upgrade ends
 * the application whenever its answer arrives.
 */
#include "Screens/SplashScreen.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/CallbackData.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/service/KivoService.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Softkey.h"
#include "Screens/HelpScreen.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/ScreenSoftkey.h"
#include "Screens/SplashScreen240x240Layout.h"
#include "Screens/SplashScreen240x320Layout.h"
#include "Screens/SplashScreen320x240Layout.h"
#include "Screens/SplashScreen320x320Layout.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "platform/shell/MessageBox.h"
#include "vending/AuthInfo.h"
#include "vending/Vending.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace {
bool firstRun() { return PropertyManager::getProperty("FTR") == "1"; }

// Null when the record has no response or one of another type; callers test for it.
const KivoTalk::SimpleResponseType* responseOf(const CallbackData& data)
{
    return dynamic_cast<const KivoTalk::SimpleResponseType*>(data.response.get());
}

// The service's seconds as milliseconds, kept inside what the setters hold.
long toMilliseconds(int seconds)
{
    // Widened before multiplying, so the product cannot overflow int. With a 32-bit long, 3000000
    // seconds gives 3000000000 ms, which is clamped to 2147483647.
    const std::int64_t ms = static_cast<std::int64_t>(seconds) * 1000;
    return static_cast<long>(std::clamp<std::int64_t>(ms, std::numeric_limits<long>::min(),
                                                      std::numeric_limits<long>::max()));
}
} // namespace

bool SplashScreen::create()
{
    Softkey* bar = ScreenSoftkey::make(*this);
    if (bar) {
        bar->addMenuItem("Exit", 0x1 | MenuItemFlag::PostEvent, Softkey::kRight, KivoEvent::Exit, nullptr, nullptr);
        bar->showMenu("", "Exit");
    }
    // The screen pointer comes back as onAuth's second argument, where it is only tested for null.
    return Vending::authenticate(onAuth, this);
}

Layout* SplashScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<SplashScreen240x320Layout, SplashScreen240x240Layout,
                                      SplashScreen320x240Layout, SplashScreen320x320Layout>;
    return Leaves::make(orientation);
}

void SplashScreen::openMainMenu()
{
    Guide::requestMenu();
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::MainMenuScreen));
}

void SplashScreen::onAuth(AuthInfo* info, void* screen)
{
    // Without an info record the alert text is empty, but the exit is still posted.
    if (!info || !info->success || !screen) {
        Utils::KivoAlert(info ? info->errorMessage : std::string(), "Error", "ERROR");
        Events::postEvent(KivoEvent::Exit);
        return;
    }
    KivoService::queueUpgradeRequest(onUpgradeRequestSuccess, nullptr, onUpgradeRequestException, nullptr);
    KivoService::queueBreakTimerConfigRequest(onBreakTimerConfigRequestSuccess, nullptr,
                                              onBreakTimerConfigRequestException, nullptr);
    std::string known;
    // Asked on every successful login, not just a first run; WelcomeURLCallback drops the answer
    // when it is not needed.
    const bool direct = Guide::getWelcomeUrl(known, WelcomeURLCallback);
    if (!firstRun()) {
        openMainMenu();
        return;
    }
    // A first run waits for the address; when the guide cannot ask for it,
    // or already knows it, no answer will come, so go on at once.
    if (direct || !Guide::exists())
        WelcomeURLCallback(known);
}

void SplashScreen::WelcomeURLCallback(std::string url)
{
    // On later runs onAuth has already opened the main menu, so an answer here must not navigate a
    // second time.
    if (!firstRun())
        return;
    if (url.empty())
        openMainMenu();
    else
        HelpScreen::handleWelcomeMovie(nullptr);
}

void SplashScreen::onUpgradeRequestSuccess(void* data)
{
    // The record is owned from here on, so each early return below frees it. The response and
    // upgrade pointers point into it and must not outlive it.
    std::unique_ptr<CallbackData> record = CallbackData::adopt(data);
    const KivoTalk::SimpleResponseType* response = record ? responseOf(*record) : nullptr;
    const KivoTalk::UpgradeServiceResponseType* upgrade = response ? response->upgrade.get() : nullptr;
    if (!upgrade || !upgrade->upgradeAvailable.value_or(false))
        return;
    plat::MessageBoxRequest box;
    box.text = upgrade->message.value_or("");
    box.title = "DravikTV";
    box.owner = Utils::getMainWindow();
    // A mandatory upgrade offers only OK and goes on whatever the box returns; an optional one
    // stops here unless the answer is Yes.
    if (upgrade->mandatory.value_or(false)) {
        box.icon = plat::MessageBoxIcon::Warning;
        box.buttons = plat::MessageBoxButtons::Ok;
        plat::MessageBox::show(box);
    } else {
        box.icon = plat::MessageBoxIcon::Information;
        box.buttons = plat::MessageBoxButtons::YesNo;
        if (plat::MessageBox::show(box) != plat::MessageBoxResult::Yes)
            return;
    }
    // openURL refuses addresses that are not web addresses; the application
    // ends either way, as the subscriber agreed to (or must) upgrade.
    Utils::openURL(upgrade->url.value_or(""));
    Events::postEvent(KivoEvent::Exit);
}

// Nothing keeps the adopted record, so it is freed at the end of the statement; a failed request
// changes nothing else.
void SplashScreen::onUpgradeRequestException(void* data) { CallbackData::adopt(data); }

void SplashScreen::onBreakTimerConfigRequestSuccess(void* data)
{
    std::unique_ptr<CallbackData> record = CallbackData::adopt(data);
    const KivoTalk::SimpleResponseType* response = record ? responseOf(*record) : nullptr;
    const KivoTalk::BreakTimerConfigResponseType* timer = response ? response->breakTimerConfig.get() : nullptr;
    if (!timer)
        return;
    // A missing interval becomes 0, and a warning of 0 keeps the streaming screen's break timer
    // off. A value of 90 seconds is stored as 90000 ms.
    Utils::setBreakTimerWarning(toMilliseconds(timer->warningInterval.value_or(0)));
    Utils::setBreakTimerShutdown(toMilliseconds(timer->shutdownInterval.value_or(0)));
}

void SplashScreen::onBreakTimerConfigRequestException(void* data) { CallbackData::adopt(data); }
