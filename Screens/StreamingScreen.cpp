/*
 * Runs the playback screen's full-screen switch, soft-key menus, mute state and idle timer.
 * Entering through screenSwitch takes the channel, builds the menu that suits it, goes full screen
 * if that is the default and arms the timer; leaving ends full screen, frees the channel and
 * cancels the timer. The timer is one static callback that queues itself again: a run may wait out
 * the rest of the interval, show the warning or, with a warning pending, post the switch to the
 * guide.
 */
#include "Screens/StreamingScreen.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Events.h"
#include "Framework/guide/ChannelInfo.h"
#include "Framework/guide/Guide.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Softkey.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/ScreenSoftkey.h"
#include "Screens/StreamingScreen240x240Layout.h"
#include "Screens/StreamingScreen240x320Layout.h"
#include "Screens/StreamingScreen320x240Layout.h"
#include "Screens/StreamingScreen320x320Layout.h"
#include "Screens/StreamingScreenHandler.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

// Tells the next timer run to leave the screen instead of checking for activity. It is shared by
// all instances, so arming or leaving any screen clears it.
bool StreamingScreen::breakShutdownPending = false;

namespace {

constexpr std::uint32_t kPost = 0x1 | MenuItemFlag::PostEvent;
constexpr std::uint32_t kCall = 0x1 | MenuItemFlag::Callback;
constexpr long kMaxTimerMs = 0x7FFFFFFF;

// The task bar and input button: hidden in full screen.
void setShellFullScreen(bool on)
{
    if (plat::WindowSystem* ws = plat::WindowSystem::current())
        ws->display().setFullScreen(on);
}

std::optional<plat::Rect> mainWindowRect()
{
    plat::WindowSystem* ws = plat::WindowSystem::current();
    const plat::Window* w = ws ? ws->window(Utils::getMainWindow()) : nullptr;
    if (!w)
        return std::nullopt;
    return w->rect();
}

void moveMainWindow(const plat::Rect& r)
{
    if (plat::WindowSystem* ws = plat::WindowSystem::current())
        ws->moveWindow(Utils::getMainWindow(), r);
}

// Without a window system a 240 by 320 screen is assumed.
plat::Rect wholeScreen()
{
    plat::WindowSystem* ws = plat::WindowSystem::current();
    return ws ? ws->display().bounds() : plat::Rect::fromSize(0, 0, 240, 320);
}

// Negative delays become 0, and the upper bound keeps the value within a signed 32-bit range.
unsigned timerDelay(long ms) { return static_cast<unsigned>(std::clamp(ms, 0L, kMaxTimerMs)); }

} // namespace

// On a first run welcomeDone starts false, which sends the first "Done" to the main menu instead
// of back.
StreamingScreen::StreamingScreen() : Screen("StreamingScreen"), welcomeDone(PropertyManager::getProperty("FTR") != "1")
{
}

// The queued callback holds a raw pointer to this screen, so it must be gone before the object is.
StreamingScreen::~StreamingScreen() { Callback::cancelCallback(&StreamingScreen::breakTimerCallback, this); }

bool StreamingScreen::create()
{
    auto handler = std::make_unique<StreamingScreenHandler>();
    handler->control = this;
    if (!setEventHandler(std::move(handler)))
        return false;
    ScreenSoftkey::make(*this);
    return true;
}

Layout* StreamingScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<StreamingScreen240x320Layout, StreamingScreen240x240Layout,
                                      StreamingScreen320x240Layout, StreamingScreen320x320Layout>;
    return Leaves::make(orientation);
}

void StreamingScreen::configureSoftkeys(SoftKeyType type)
{
    auto* bar = dynamic_cast<Softkey*>(getSoftkey());
    if (!bar)
        return;
    // Each call builds the menu from nothing; without the reset, items of the former menu would
    // stay beside the new ones.
    bar->resetMenu();
    switch (type) {
    case SoftKeyType::Live:
        softKeyType = SoftKeyType::Live;
        if (Utils::doesFullscreen())
            bar->addMenuItem("Full Screen", kPost, Softkey::kRight, KivoEvent::FullScreen, nullptr, nullptr);
        bar->addMenuItem("Mute", kCall, Softkey::kRight, KivoEvent::None, &StreamingScreen::onMuteToggle, this);
        bar->addMenuItem("Shortcuts", kPost, Softkey::kRight, KivoEvent::SetScreen, nullptr,
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(ScreenType::MainMenuScreen)));
        bar->addMenuItem("Subscriptions", kPost, Softkey::kRight, KivoEvent::SetScreen, nullptr,
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(1)));
        bar->addMenuItem("Settings", kPost, Softkey::kRight, KivoEvent::SetScreen, nullptr,
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(10)));
        bar->addMenuItem("Help", kPost, Softkey::kRight, KivoEvent::SetScreen, nullptr,
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(6)));
        bar->addMenuItem("Exit", kPost, Softkey::kRight, KivoEvent::Exit, nullptr, nullptr);
        bar->addMenuItem("Guide", kPost, Softkey::kLeft, KivoEvent::SetScreen, nullptr,
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(0)));
        bar->showMenu("Guide", "Options");
        break;
    case SoftKeyType::VideoOnDemand:
        softKeyType = SoftKeyType::VideoOnDemand;
        bar->addMenuItem("Done", kCall, Softkey::kLeft, KivoEvent::None, &StreamingScreen::onVodDoneSoftkey, this);
        bar->showMenu("Done", "");
        break;
    // This case leaves softKeyType alone, so onOkSoftkey can pass the remembered type back and
    // restore the menu that OK replaced.
    case SoftKeyType::Ok:
        bar->addMenuItem("OK", kCall, Softkey::kLeft, KivoEvent::None, &StreamingScreen::onOkSoftkey, this);
        bar->showMenu("OK", "");
        break;
    }
}

void StreamingScreen::setMuted(bool on)
{
    muted = on;
    // The item is addressed as "Mute" in both states; only the shown label changes. Without a bar
    // the flag is still stored, and screenSwitch applies it on the next entry.
    if (auto* bar = dynamic_cast<Softkey*>(getSoftkey()))
        bar->modifyMenuItem("Mute", on ? "Unmute" : "Mute", kCall);
    Events::postEvent(KivoEvent::Render);
}

bool StreamingScreen::isVODPlayback() const { return staticChannelInfo && staticChannelInfo->vod; }

void StreamingScreen::onMuteToggle(void* data)
{
    auto* screen = static_cast<StreamingScreen*>(data);
    if (screen && screen->getSoftkey())
        screen->setMuted(!screen->muted);
}

void StreamingScreen::onVodDoneSoftkey(void* data)
{
    if (auto* screen = static_cast<StreamingScreen*>(data))
        screen->doneStep();
}

void StreamingScreen::onOkSoftkey(void* data)
{
    if (auto* screen = static_cast<StreamingScreen*>(data))
        screen->configureSoftkeys(screen->softKeyType);
}

// Ends playback: normally one step back, but while the welcome is still open it goes to the main
// menu and marks the welcome as done, so a second call goes back.
void StreamingScreen::doneStep()
{
    if (welcomeDone) {
        Events::postEvent(KivoEvent::Back);
        return;
    }
    Guide::requestMenu();
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::MainMenuScreen));
    welcomeDone = true;
}

void StreamingScreen::handleFullScreenExit()
{
    // Full screen was the user's own choice here, so only the window shrinks and playback stays on
    // screen.
    if (!fullScreenByDefault) {
        showFullscreen(false);
        return;
    }
    const ScreenType previous = Utils::getPreviousScreen();
    if (previous == ScreenType::PremiumPurchaseConfirmScreen) {
        Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::GuideScreen));
    } else if (welcomeDone || previous != ScreenType::SplashScreen) {
        Events::postEvent(KivoEvent::Back);
    } else {
        welcomeDone = true;
        Guide::requestMenu();
        Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::MainMenuScreen));
    }
}

bool StreamingScreen::showFullscreen(bool on)
{
    // No change of state, so windows and soft keys are left alone and only the shared flag is
    // written again.
    if (on == fullScreen) {
        Utils::setFullscreen(fullScreen);
        return true;
    }
    if (on) {
        // Orientation and window position are recorded before the rotation, since leaving needs
        // the values from before it. If there is no main window, the last saved rectangle stays in
        // use.
        fullScreenOrientation = Utils::getOrientation();
        if (const auto r = mainWindowRect()) {
            if (fullScreenOrientation == OrientationType::Portrait)
                savedPortrait = *r;
            else if (fullScreenOrientation == OrientationType::Landscape)
                savedLandscape = *r;
        }
        // If the rotation is refused the screen stays windowed and the result is still true, so
        // callers must ask isFullscreen() for the real state.
        if (!Utils::rotateToFullscreen()) {
            fullScreen = false;
            return true;
        }
        hideShowSoftkey(Softkey::kHide);
        Softkey::enableFullScreenSoftkey(true, OrientationType::Square320);
        setShellFullScreen(true);
        moveMainWindow(wholeScreen());
        Events::postEvent(KivoEvent::Render);
        fullScreen = true;
        Utils::setFullscreen(true);
        return true;
    }
    // The rectangle is chosen before anything is touched: an orientation without a saved one
    // returns false with full screen still fully in place.
    plat::Rect saved;
    if (fullScreenOrientation == OrientationType::Portrait)
        saved = savedPortrait;
    else if (fullScreenOrientation == OrientationType::Landscape)
        saved = savedLandscape;
    else
        return false;
    // The rotation comes before the move because the saved rectangle belongs to the former
    // orientation.
    Utils::rotateScreen(fullScreenOrientation);
    Softkey::enableFullScreenSoftkey(false, fullScreenOrientation);
    hideShowSoftkey(Softkey::kShow);
    setShellFullScreen(false);
    moveMainWindow(saved);
    Events::postEvent(KivoEvent::Render);
    fullScreen = false;
    Utils::setFullscreen(false);
    return true;
}

// Applies the shell state and window size again while full screen is on. It neither rotates nor
// saves a rectangle, so the values kept for leaving survive.
bool StreamingScreen::restoreFullscreen()
{
    if (!fullScreen)
        return true;
    setShellFullScreen(true);
    moveMainWindow(wholeScreen());
    Events::postEvent(KivoEvent::Render);
    return true;
}

void StreamingScreen::armBreakTimer()
{
    breakShutdownPending = false;
    breakWarningShown = false;
    lastActivity = -1;
    activityAtCheck = -1;
    // A run left over from an earlier arming would start a second chain of checks, so it is
    // dropped first.
    Callback::cancelCallback(&StreamingScreen::breakTimerCallback, this);
    // Without a configuration (or with a non-positive warning) the timer is off;
    // a shutdown not after the warning follows right on it.
    warningMs = Utils::getBreakTimerWarning();
    // With a warning of 60000 and a shutdown of 30000, the shutdown is raised to 60000, so the
    // delay after the warning is 0 and never negative.
    shutdownMs = std::max(Utils::getBreakTimerShutdown(), warningMs);
    if (warningMs <= 0)
        return;
    Callback::addCallback(&StreamingScreen::breakTimerCallback, this, timerDelay(warningMs));
}

void StreamingScreen::resetBreakTimer(bool dismiss)
{
    // The callback queued by the warning is not cancelled; with the pending flag cleared, its run
    // is an ordinary activity check again. Without dismiss, a shown warning and its pending
    // shutdown both stay.
    if (breakWarningShown && dismiss) {
        breakShutdownPending = false;
        breakWarningShown = false;
        Events::postEvent(KivoEvent::Render);
    } else if (!breakWarningShown) {
        breakShutdownPending = false;
    }
    lastActivity = Utils::getTime();
    if (activityAtCheck == -1)
        activityAtCheck = lastActivity;
}

void StreamingScreen::stopBreakTimer()
{
    breakShutdownPending = false;
    breakWarningShown = false;
    Callback::cancelCallback(&StreamingScreen::breakTimerCallback, this);
}

void StreamingScreen::showBreakWarning()
{
    // The flag is what turns the next run of the same callback into the shutdown. For a warning at
    // 60000 and a shutdown at 90000, that run comes 30000 ms later.
    breakShutdownPending = true;
    breakWarningShown = true;
    Callback::addCallback(&StreamingScreen::breakTimerCallback, this, timerDelay(shutdownMs - warningMs));
    Events::postEvent(KivoEvent::Render);
}

void StreamingScreen::breakTimerCallback(void* data)
{
    auto* screen = static_cast<StreamingScreen*>(data);
    if (!screen || screen->warningMs <= 0)
        return;
    // Tested before the activity check, because an undismissed warning ends the visit whatever
    // lastActivity says.
    if (breakShutdownPending) {
        breakShutdownPending = false;
        screen->breakWarningShown = false;
        Callback::cancelCallback(&StreamingScreen::breakTimerCallback, screen);
        Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::GuideScreen));
        return;
    }
    // Equal stamps mean no newer activity than at the last check. Both start at -1, so a visit
    // without any activity gets its warning on the first run.
    if (screen->lastActivity == screen->activityAtCheck) {
        screen->showBreakWarning();
        return;
    }
    const long now = Utils::getTime();
    if (now - screen->lastActivity < screen->warningMs) {
        screen->breakWarningShown = false;
        screen->activityAtCheck = screen->lastActivity;
        // Waits only for what is left of the interval: with a warning of 60000 and activity 20000
        // ms ago, the next run is in 40000 ms.
        Callback::addCallback(&StreamingScreen::breakTimerCallback, screen,
                              timerDelay(screen->lastActivity + screen->warningMs - now));
        return;
    }
    screen->showBreakWarning();
}

void StreamingScreen::screenSwitch(bool entering, long parameter)
{
    if (entering) {
        channelInfoFinalized = true;
        // The parameter is a ChannelInfo pointer that this screen now owns, or 0 for none. It must
        // be stored before the menu is built, since isVODPlayback() reads it.
        staticChannelInfo.reset(reinterpret_cast<ChannelInfo*>(parameter));
        playbackPaused = false;
        configureSoftkeys(isVODPlayback() ? SoftKeyType::VideoOnDemand : SoftKeyType::Live);
        fullScreenByDefault = Utils::isFullScreenByDefault();
        if (fullScreenByDefault)
            showFullscreen(true);
        // The mute state outlives a visit while the rebuilt menu starts with "Mute", so the label
        // is set again here.
        setMuted(muted);
        armBreakTimer();
        return;
    }
    // Any departure counts as finishing the welcome, so a later visit to this screen uses Back.
    welcomeDone = true;
    channelInfoFinalized = false;
    showFullscreen(false);
    staticChannelInfo.reset();
    breakShutdownPending = false;
    lastActivity = -1;
    activityAtCheck = -1;
    breakWarningShown = false;
    // No timer run may reach a screen that has been left, as it could post a switch to the guide
    // from there.
    Callback::cancelCallback(&StreamingScreen::breakTimerCallback, this);
}
