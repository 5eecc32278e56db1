/*
 * Runs the program's life around one window: it brings the subsystems up and down, routes messages
 * and draws. Messages enter at handleEvent, which deals with some itself and passes others through
 * dispatch to the current screen and the global registry. A step back or a redraw is posted as an
 * event, so it returns through handleEvent as a later message. Drawing goes to the buffer behind
 * drawDC, which renderOffscreen then copies to the window. changeOrientation picks that buffer and
 * depends on the sizes from initDimensions and on windowDC.
 */
#include "Core/App.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/factory/ControlKinds.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/IconManager.h"
#include "Framework/offers/InteractionManager.h"
#include "Framework/service/ConnectionManager.h"
#include "Framework/service/KivoService.h"
#include "Framework/service/Logging.h"
#include "Framework/service/PhoneManager.h"
#include "Framework/ui/FontManager.h"
#include "Framework/ui/GlobalEventRegistry.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/Softkey.h"
#include "Player/Player.h"
#include "Screens/KivoServiceHandler.h"
#include "Screens/ScreenManager.h"
#include "Screens/StreamingScreen.h"
#include "platform/gfx/DrawStateGuard.h"
#include "platform/window/WindowSystem.h"
#include "vending/Vending.h"

using namespace plat;

namespace {

// Gives an event's message number, so that handleEvent can compare it with the raw message it
// received.
constexpr std::uint32_t ev(KivoEvent e) { return toNumber(e); }

// Maps an orientation to its index in offscreen, or -1 when it has no buffer. Both square types
// can share slot 1 because initDimensions gives them the same width and height.
int slotOf(OrientationType o)
{
    switch (o) {
    case OrientationType::Portrait:
        return 0;
    case OrientationType::Square:
    case OrientationType::Square320:
        return 1;
    case OrientationType::Landscape:
        return 2;
    default:
        return -1;
    }
}

Size displaySize()
{
    WindowSystem* ws = WindowSystem::current();
    return ws ? ws->display().size() : Size{};
}

} // namespace

App::App() = default;
// Defined here rather than in the header because destroying the unique_ptr to ScreenManager needs
// the complete type, which the header only forward-declares.
App::~App() = default;

bool App::startUp()
{
    // Before anything makes a control of a kind the toolkit cannot make itself.
    ControlKinds::install();
    // setWindow and setInstance must have been called before this; both values are handed to
    // Utils::init below.
    if (!hWnd || !hInstance)
        return false;
    if (!Logging::init())
        return false;
    Events::setWindow(hWnd);
    if (!Utils::init(hWnd, hInstance))
        return false;
    std::filesystem::path appPath;
    if (Utils::getAppPath(appPath))
        Utils::createPath(appPath);

    // A failure here does not end the start. The two results are kept, and only when both are
    // false does the alert further down appear.
    const bool phoneOk = PhoneManager::init();
    const bool connectionOk = ConnectionManager::init();

    if (!PropertyManager::init())
        return false;
    Utils::initDebug();
    Utils::setFullScreenByDefault(PropertyManager::getProperty("FullScreenModeByDefault") == "1");

    screenManager = std::make_unique<ScreenManager>(0);
    if (!screenManager->create())
        return false;
    history = std::make_unique<ScreenHistory>();

    if (!ImageManager::init())
        return false;

    if (!Callback::initCallbacks(hWnd))
        return false;

    WindowSystem* ws = WindowSystem::current();
    // The drawing context below is built on this window's surface, so without a window there is
    // nothing to draw on and the start fails.
    Window* main = ws ? ws->window(hWnd) : nullptr;
    if (!main)
        return false;
    windowDC = std::make_unique<DrawContext>(main->surface());
    // Until changeOrientation selects a buffer, drawing goes straight to the window.
    drawDC = windowDC.get();
    ImageManager::setDC(windowDC.get());

    if (!FontManager::init(hWnd))
        return false;
    if (!IconManager::init())
        return false;

    // The order matters: changeOrientation reads the layout sizes filled in here, and it creates
    // an offscreen buffer only once windowDC exists.
    initDimensions();
    Utils::setMainDC(windowDC.get());
    changeOrientation();
    // The display is turned only if at least one of the two connection managers came up.
    if (phoneOk || connectionOk)
        startupOrientationSwitch();

    if (!KivoService::init(new KivoServiceHandler))
        return false;
    if (!Guide::init())
        return false;
    if (!Vending::init())
        return false;
    if (!Softkey::init())
        return false;
    if (!Player::init())
        return false;
    // The player's watchdogs name and judge the channel the guide is playing.
    Player::setChannelSource([]() -> std::optional<PlayerChannel> {
        // Asked anew on each call, so the player sees the channel of that moment; nullopt means
        // that the guide has none.
        const ChannelInfo* channel = Guide::getCurrentChannel(false);
        if (!channel)
            return std::nullopt;
        return PlayerChannel{channel->name, channel->audioOnly};
    });
    if (!InteractionManager::init())
        return false;

    if (!phoneOk && !connectionOk) {
        Utils::KivoAlert("(Error 0) There was a problem connecting to the network. Please make sure your phone is "
                         "turned on and restart the application.",
                         "Error", "ERROR");
        // Exit is posted rather than returned as a failure: the start still completes and answers
        // true, and the program ends when the event is processed.
        Events::postEvent(KivoEvent::Exit);
    }

    const std::string releaseId = PropertyManager::getProperty("RELEASEID");
    const std::string vuid = PropertyManager::getProperty("VUID");
    const std::string vid = PropertyManager::getProperty("VID");
    const std::string uid = PropertyManager::getProperty("UID");
    const std::string cid = PropertyManager::getProperty("CID");
    Logging::logMsoTVAppStartup(cid, uid, vid, vuid, releaseId, "", "");

    // Set only after every step has succeeded. Until then renderOffscreen refuses to copy anything
    // to the window.
    started = true;
    return true;
}

bool App::shutDown()
{
    // Full screen hides the task bar and may have turned the display: both
    // are given back before anything else goes.
    if (auto* streaming = dynamic_cast<StreamingScreen*>(currentScreen); streaming && streaming->isFullscreen())
        streaming->showFullscreen(false);
    // Must run before Utils and the window handle are torn down, since it reads the orientations
    // from Utils and turns the display through it.
    shutdownOrientationSwitch();
    KivoService::sendLogs();
    // The usage log and the guide cache are saved here once their owners exist;
    // the clean-exit mark follows them, so a crash before it wipes the cache.
    Guide::cacheGuide(true);
    PropertyManager::setProperty("Session", "0");

    // The pointer is borrowed from screenManager, so it is cleared before the manager goes and
    // never dangles.
    currentScreen = nullptr;
    screenManager.reset();
    history.reset();

    Softkey::cleanup();
    Player::cleanup();

    Vending::cleanup();
    KivoService::cleanup();
    Guide::cleanup();
    ImageManager::cleanup();
    FontManager::cleanup();
    IconManager::cleanup();
    Callback::cleanupCallbacks();

    // Utils holds raw pointers to these contexts. They are withdrawn before windowDC and the
    // buffers are destroyed below.
    Utils::setMainDC(nullptr);
    Utils::setDrawDC(nullptr);
    drawDC = nullptr;
    drawBitmap = nullptr;
    windowDC.reset();
    for (auto& slot : offscreen) {
        // The context draws on the bitmap, so it has to go first.
        slot.dc.reset();
        slot.bitmap.reset();
    }
    hWnd = 0;
    hInstance = nullptr;

    Utils::cleanUp();
    PropertyManager::cleanup();
    ConnectionManager::cleanup();
    PhoneManager::cleanup();
    InteractionManager::cleanup();
    Logging::cleanup();
    Utils::cleanUpDebug();
    return true;
}

// Tests the platform messages first, then the application's own events. The order of calls differs
// by case: some only act here, others act and are then dispatched so that the screen and the
// registry hear of them too.
bool App::handleEvent(WindowId window, MsgId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::Activate:
        handleActivate(wParam);
        return dispatch(window, message, wParam, lParam);
    // A paint message redraws nothing: the finished buffer is copied to the window again.
    case msg::Paint:
        renderOffscreen();
        return true;
    case msg::SettingChange:
        return handleSettingChange(wParam);
    default:
        break;
    }

    if (message == ev(KivoEvent::SetScreen)) {
        const auto type = static_cast<ScreenType>(static_cast<int>(wParam));
        if (setScreen(type, static_cast<long>(lParam)))
            Events::postEvent(KivoEvent::Render);
        if (history) {
            // The main menu is the root of the history, so reaching it drops what came before.
            // Main menu, A, B gives [main, A, B]; going to the main menu again leaves [main].
            if (type == ScreenType::MainMenuScreen)
                history->clear();
            history->push(type);
        }
        return dispatch(window, message, wParam, lParam);
    }
    if (message == ev(KivoEvent::Render)) {
        render();
        return true;
    }
    if (message == ev(KivoEvent::RunCallback)) {
        // The answer is false even after a delivery; an id of 0 is ignored.
        if (wParam != 0)
            Callback::deliver(wParam);
        return false;
    }
    if (message == ev(KivoEvent::Back) || (message == ev(KivoEvent::ConditionalBack) && wParam == 1)) {
        if (history) {
            // Removes both the shown screen and the one before it, because the SetScreen event
            // posted below pushes the latter again. From [main, A, B] this answers A and leaves
            // [main]; handling the event restores [main, A]. With nothing below the top, no event
            // is posted.
            const ScreenType previous = history->popPrevious();
            if (previous != ScreenType::NoScreen)
                Events::postEvent(KivoEvent::SetScreen, static_cast<int>(previous));
        }
        return true;
    }
    // Reached when wParam is not 1: the condition did not hold, so the event is consumed without
    // going back.
    if (message == ev(KivoEvent::ConditionalBack))
        return true;
    if (message == ev(KivoEvent::OrientationChanged)) {
        Events::postEvent(KivoEvent::Render);
        return dispatch(window, message, wParam, lParam);
    }
    if (message == ev(KivoEvent::PushHistory)) {
        if (history)
            history->push(static_cast<ScreenType>(static_cast<int>(wParam)));
        return true;
    }
    if (message == ev(KivoEvent::ClearHistory)) {
        if (history)
            history->clear();
        return true;
    }
    // Consumed here, so neither the current screen nor the registry receives these two messages.
    if (message == 1066 || message == 1067)
        return true;
    return dispatch(window, message, wParam, lParam);
}

bool App::dispatch(WindowId window, MsgId message, WParam wParam, LParam lParam)
{
    Event event;
    bool handled = false;
    // Before the first screen the event stays untranslated, so nobody gets it.
    if (currentScreen && Events::translateEvent(&event, window, message, wParam, lParam))
        handled = currentScreen->handleEvent(&event);
    // The registry is called whether or not the screen handled the event, and is told the result.
    // Its listeners do not change the answer returned here.
    GlobalEventRegistry::handleRegisteredEvent(&event, handled, nullptr);
    return handled;
}

// Draws one frame: blackens the area around the layout, lets the screen draw into drawDC, copies
// the buffer to the window and books the next frame if the screen asks for one.
void App::render()
{
    if (!currentScreen) {
        Events::setRendering(false);
        return;
    }
    Events::setRendering(true);
    // This frame replaces any redraw still waiting on a timer. Without the cancel, an extra Render
    // event arriving between two timed frames would start a second chain of timers.
    Callback::cancelEventCallback(KivoEvent::Render);
    if (drawDC)
        paintOutsideScreen();
    const long delay = drawDC ? currentScreen->render(drawDC, 0) : 0;
    // When drawDC is the window's own context the screen has already drawn in place and no copy is
    // needed.
    if (drawDC != windowDC.get())
        renderOffscreen();
    // A delay of 0 means the screen has nothing to animate, so the next frame waits for a posted
    // Render event.
    if (delay > 0)
        Callback::addEventCallback(KivoEvent::Render, static_cast<unsigned>(delay));
    Events::setRendering(false);
    Events::postEvent(KivoEvent::RenderDone);
}

// A layout may be shorter than the client area (250 of 268 rows on a 320x320
// display): the rest of the buffer is painted black on every frame, so no row
// of an earlier screen, nor an unpainted one, shows below it.
void App::paintOutsideScreen()
{
    const Rect all = drawDC->bounds();
    const Rect screen = Rect::fromSize(currentScreen->getX(), currentScreen->getY(), currentScreen->getWidth(),
                                       currentScreen->getHeight())
                            .intersected(all);
    const Color black = rgb(0, 0, 0);
    DrawStateGuard keep(*drawDC);
    // A clip left by earlier drawing would keep the fills below from reaching the borders.
    drawDC->clearClip();
    // The layout lies wholly outside the buffer or has no size, so the whole buffer is blackened.
    if (screen.isEmpty()) {
        drawDC->fillRect(all, black);
        return;
    }
    // Four bands surround the layout: top and bottom span the full width, left and right only the
    // layout's own rows, so none overlap. With a 320x268 buffer and a 320x250 layout at the
    // origin, only the bottom band, rows 250 to 267, has any area.
    drawDC->fillRect({all.left, all.top, all.right, screen.top}, black);
    drawDC->fillRect({all.left, screen.bottom, all.right, all.bottom}, black);
    drawDC->fillRect({all.left, screen.top, screen.left, screen.bottom}, black);
    drawDC->fillRect({screen.right, screen.top, all.right, screen.bottom}, black);
}

// Takes leave of the old screen completely before looking up the new one. The parameter goes to
// both screens' screenSwitch. It does not draw; the caller posts a Render event on success.
bool App::setScreen(ScreenType type, long parameter)
{
    // Pending callbacks belong to the screen being left. If they cannot be cancelled the switch is
    // refused and the old screen stays current, untouched.
    if (!screenManager || !Callback::cancelAllCallbacks())
        return false;
    if (currentScreen) {
        currentScreen->layoutExit();
        currentScreen->screenSwitch(false, parameter);
        currentScreen->hideShowSoftkey(0);
        Utils::setPreviousScreen(currentScreen->getScreenType());
    }
    currentScreen = screenManager->getScreen(type);
    // After a failed lookup there is no current screen at all, so render and dispatch pass it over
    // until another switch succeeds.
    if (!currentScreen)
        return false;
    currentScreen->hideShowSoftkey(5);
    currentScreen->screenSwitch(true, parameter);
    // The display may have turned since this screen was last shown, so its layout is chosen afresh
    // on every switch.
    currentScreen->selectLayout(orientation);
    currentScreen->setLastShownTime(Utils::getTime());
    Utils::setCurrentScreen(type);
    return true;
}

bool App::handleMuteEvent()
{
    if (!Utils::getMuteEnableFlag() || !Utils::getCurrentPlayer())
        return false;
    Player::toggleMute();
    // The flag is read back from the player instead of being flipped here, so it follows the
    // player's actual state.
    Utils::setMuteFlag(Player::isMute());
    return true;
}

// Works out the layout size for each orientation once, from the short and long side of the
// display, whichever way it is turned now. A 320x240 display with a 26-pixel task bar and
// extraHeight 0 gives portrait 240x294, landscape 320x214 and square 240x214.
void App::initDimensions()
{
    WindowSystem* ws = WindowSystem::current();
    taskbarHeight = ws ? ws->display().taskBarHeight() : 0;
    Size s = displaySize();
    // Only when both sides exceed 320 is the display treated as 240x320, so 480x640 is reduced but
    // 320x480 keeps its size.
    if (s.width > 320 && s.height > 320)
        s = {240, 320};
    const int shortSide = std::min(s.width, s.height);
    const int longSide = std::max(s.width, s.height);
    const int h = taskbarHeight + extraHeight;
    auto set = [this](OrientationType o, int w, int hh) {
        layoutWidth[static_cast<int>(o)] = w;
        layoutHeight[static_cast<int>(o)] = hh;
    };
    set(OrientationType::Portrait, shortSide, longSide - h);
    set(OrientationType::Square, shortSide, shortSide - h);
    set(OrientationType::Landscape, longSide, shortSide - h);
    set(OrientationType::Square320, shortSide, shortSide - h);
    screenWidth = s.width;
    screenHeight = s.height;
}

// Derives the orientation from the display's present size, then brings the client size, the buffer
// and the current screen's layout into line with it. 320x240 gives Landscape, 240x240 Square and
// 320x320 Square320. A display with both sides above 320 counts as 240x320 and so gives Portrait.
void App::changeOrientation()
{
    Size s = displaySize();
    bool clamped = false;
    if (s.width > 320 && s.height > 320) {
        s = {240, 320};
        clamped = true;
    }
    screenWidth = s.width;
    screenHeight = s.height;
    if (s.height < s.width)
        orientation = OrientationType::Landscape;
    else if (s.width != s.height)
        orientation = OrientationType::Portrait;
    else
        orientation = (!clamped && s.width != 320) ? OrientationType::Square : OrientationType::Square320;
    Utils::setOrientation(orientation);
    clientWidth = layoutWidth[static_cast<int>(orientation)];
    clientHeight = layoutHeight[static_cast<int>(orientation)];
    drawDC = selectOffscreen();
    // Utils keeps its own copy of the pointer, so it must be told each time the buffer changes.
    Utils::setDrawDC(drawDC);
    if (currentScreen) {
        currentScreen->selectLayout(orientation);
        Events::postEvent(KivoEvent::Render);
    }
}

// Returns the buffer for the current orientation, creating it on first use and keeping it until
// shutDown. Turning the display back and forth therefore reuses the same bitmaps, with their old
// content until the next render.
DrawContext* App::selectOffscreen()
{
    const int slot = slotOf(orientation);
    // With no slot for this orientation, the present target stays in use.
    if (slot < 0)
        return drawDC;
    Slot& s = offscreen[static_cast<std::size_t>(slot)];
    if (s.dc && s.bitmap) {
        drawBitmap = s.bitmap.get();
        return s.dc.get();
    }
    if (!windowDC)
        return nullptr;
    const int w = layoutWidth[static_cast<int>(orientation)];
    const int h = layoutHeight[static_cast<int>(orientation)];
    s.bitmap = std::make_unique<Surface>(w, h);
    s.dc = std::make_unique<DrawContext>(*s.bitmap);
    // Starts the new bitmap black so that a copy made before the first frame shows no undefined
    // pixels.
    s.dc->fillRect(Rect::fromSize(0, 0, w, h), rgb(0, 0, 0));
    s.dc->setBackgroundMode(BackgroundMode::Transparent);
    drawBitmap = s.bitmap.get();
    return s.dc.get();
}

bool App::renderOffscreen()
{
    if (!started)
        return false;
    // Drawing went directly to the window, so there is nothing to copy and that counts as success.
    if (drawDC == windowDC.get())
        return true;
    if (!drawDC || !drawBitmap || !windowDC)
        return false;
    windowDC->copy(*drawBitmap, 0, 0);
    if (WindowSystem* ws = WindowSystem::current())
        ws->present();
    return true;
}

const Surface* App::getSlotSurface(int slot) const
{
    if (slot < 0 || slot >= kSlots)
        return nullptr;
    // Null as well for a valid slot whose orientation has not been used yet.
    return offscreen[static_cast<std::size_t>(slot)].bitmap.get();
}

// Turns a portrait display to landscape when the property holds anything but an empty string or
// "0". Only the orientation values change here; the buffer and client size follow when
// changeOrientation next runs.
void App::startupOrientationSwitch()
{
    const std::string fullScreen = PropertyManager::getProperty("FullScreenModeByDefault");
    if (fullScreen.empty() || fullScreen == "0")
        return;
    if (Utils::getOrientation() != OrientationType::Portrait)
        return;
    if (Utils::rotateScreen(OrientationType::Landscape)) {
        Utils::setOrigOrientation(OrientationType::Portrait);
        // Remembered so that handleActivate and shutdownOrientationSwitch undo only a turn made by
        // this program.
        rotatedAtStartup = true;
        orientation = OrientationType::Landscape;
    } else {
        orientation = OrientationType::Portrait;
    }
    Utils::setOrientation(orientation);
}

void App::shutdownOrientationSwitch()
{
    // Turns back only while the display is still landscape, leaving alone a change made since.
    if (rotatedAtStartup && Utils::getOrigOrientation() == OrientationType::Portrait
        && Utils::getOrientation() == OrientationType::Landscape)
        Utils::rotateScreen(OrientationType::Portrait);
}

bool App::handleSettingChange(WParam wParam)
{
    if (wParam != kSettingDisplayRotated)
        return false;
    // When the program goes out of view, handleActivate turns the display back to portrait.
    // Ignoring that message keeps the landscape layout ready for the return.
    if (rotatedAtStartup && !Utils::isAppVisible())
        return false;
    // Read before changeOrientation overwrites it. After the startup turn Utils already says
    // Landscape, so a rotation message confirming it refreshes the buffer without posting
    // OrientationChanged.
    const OrientationType old = Utils::getOrientation();
    changeOrientation();
    if (orientation != old)
        Events::postEvent(KivoEvent::OrientationChanged, static_cast<int>(old), static_cast<int>(orientation));
    return true;
}

void App::handleActivate(WParam wParam)
{
    if (!rotatedAtStartup)
        return;
    // A low word of 0 means the window is being deactivated; other values mean it is becoming
    // active. The display is turned to landscape on activation and given back as portrait on
    // deactivation.
    if (loWord(wParam) != 0) {
        changeOrientation();
        if (Utils::getOrigOrientation() == OrientationType::Portrait) {
            Utils::rotateScreen(OrientationType::Landscape);
            Utils::setOrientation(OrientationType::Landscape);
        }
    } else if (Utils::getOrigOrientation() == OrientationType::Portrait && !Utils::isAppVisible()) {
        Utils::rotateScreen(OrientationType::Portrait);
        Utils::setOrientation(OrientationType::Portrait);
    }
}
