/*
 * Tests the application's start, drawing, history, render timing and shutdown through an AppRig.
 * Most steps post an event and let the rig run the message loop, then look at screen pixels, the
 * history list or the current screen. Where the timing or order of messages is itself the subject,
 * a test takes them from the EventLoop by hand instead. Each rig must be started with startUp
 * before screens are switched, and the event loop, callbacks and device settings are reached
 * through shared instances or static calls rather than through the rig.
 */
#include "AppRig.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Events.h"
#include "platform/core/EventLoop.h"
#include "platform/core/KeyState.h"
#include "platform/device/ConnectionPlanner.h"
#include "platform/device/Telephony.h"
#include "platform/store/RegistryStore.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Pixels read as alpha, red, green, blue from the top byte down, so these are the opaque forms of
// the two box colours in AppRig.h.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;

// The switch is only queued by postEvent; running the loop carries it out, so callers can check
// the result on return.
void switchTo(AppRig& rig, ScreenType t, long p = 0)
{
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(t), p);
    rig.run();
}

std::vector<ScreenType> historyOf(const App& app)
{
    return {app.getHistory()->list().begin(), app.getHistory()->list().end()};
}

TEST(AppTest, StartsDrawsAndRotates)
{
    AppRig rig;
    ASSERT_TRUE(rig.app->startUp());
    EXPECT_EQ(rig.app->getOrientationValue(), OrientationType::Portrait);
    switchTo(rig, ScreenType::MainMenuScreen);
    ASSERT_NE(rig.app->getCurrentScreen(), nullptr);
    // The client area starts below the 26-pixel task bar.
    EXPECT_EQ(rig.screenPixel(0, 26), kRed);
    // The red box is 10 by 20, so it covers x 0 to 9 and y 26 to 45. This is its last corner, and
    // x = 10 is the first column outside it.
    EXPECT_EQ(rig.screenPixel(9, 45), kRed);
    EXPECT_NE(rig.screenPixel(10, 26), kRed);

    // The rotation takes effect in the application once the loop has run; then it must have
    // changed orientation, slot surface and layout.
    ASSERT_TRUE(rig.windows->display().setRotation(rotation::By90));
    rig.run();
    EXPECT_EQ(rig.app->getOrientationValue(), OrientationType::Landscape);
    EXPECT_EQ(Utils::getOrientation(), OrientationType::Landscape);
    EXPECT_NE(rig.app->getSlotSurface(2), nullptr);
    // The landscape box is 20 by 10: x ends at 19 and y at 26 + 9 = 35.
    EXPECT_EQ(rig.screenPixel(19, 26), kGreen);
    EXPECT_EQ(rig.screenPixel(0, 35), kGreen);

    ASSERT_TRUE(rig.windows->display().setRotation(rotation::None));
    rig.run();
    EXPECT_EQ(rig.app->getOrientationValue(), OrientationType::Portrait);
    // Row 45 lies below the green box, so red here shows that the portrait layout was drawn again.
    EXPECT_EQ(rig.screenPixel(0, 45), kRed);
}

TEST(AppTest, DisplaySizes)
{
    // Layout heights are the display height less the 26-pixel task bar, as in 320 - 26 = 294. The
    // 480 x 640 display expects the same 240 x 294 layout as 240 x 320. Both square orientations
    // use slot 1.
    struct Case {
        Size display;
        OrientationType orientation;
        Size layout;
        int slot;
    } cases[] = {
        {{480, 640}, OrientationType::Portrait, {240, 294}, 0},
        {{320, 320}, OrientationType::Square320, {320, 294}, 1},
        {{240, 240}, OrientationType::Square, {240, 214}, 1},
        {{240, 320}, OrientationType::Portrait, {240, 294}, 0},
        {{320, 240}, OrientationType::Landscape, {320, 214}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.display.width) + "x" + std::to_string(c.display.height));
        AppRig rig(c.display);
        ASSERT_TRUE(rig.app->startUp());
        EXPECT_EQ(rig.app->getOrientationValue(), c.orientation);
        EXPECT_EQ(rig.app->getLayoutWidth(c.orientation), c.layout.width);
        EXPECT_EQ(rig.app->getLayoutHeight(c.orientation), c.layout.height);
        const Surface* s = rig.app->getSlotSurface(c.slot);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->width(), c.layout.width);
        EXPECT_EQ(s->height(), c.layout.height);
    }
}

TEST(AppTest, History)
{
    AppRig rig;
    ASSERT_TRUE(rig.app->startUp());
    using S = ScreenType;
    switchTo(rig, S::MainMenuScreen);
    switchTo(rig, S::GuideScreen);
    switchTo(rig, S::StreamingScreen);
    EXPECT_EQ(historyOf(*rig.app), (std::vector<S>{S::MainMenuScreen, S::GuideScreen, S::StreamingScreen}));
    // State expected after each Back. The third empties the history but stays on the main menu,
    // and the fourth changes nothing more.
    struct Step {
        std::vector<S> history;
        S current;
    } steps[] = {
        {{S::MainMenuScreen, S::GuideScreen}, S::GuideScreen},
        {{S::MainMenuScreen}, S::MainMenuScreen},
        {{}, S::MainMenuScreen},
        {{}, S::MainMenuScreen},
    };
    for (const auto& s : steps) {
        Events::postEvent(KivoEvent::Back);
        rig.run();
        EXPECT_EQ(historyOf(*rig.app), s.history);
        EXPECT_EQ(Utils::getCurrentScreen(), s.current);
    }
    // Switching to the current screen leaves and enters it, and pushes it again.
    switchTo(rig, S::HelpScreen, 7);
    switchTo(rig, S::HelpScreen, 8);
    // The cast relies on the rig's maker, which builds a BoxScreen for each type.
    BoxScreen* help = static_cast<BoxScreen*>(rig.app->getScreenManager()->getScreen(S::HelpScreen));
    // The screen being left gets the parameter of the new switch, hence "out:8" and not "out:7".
    EXPECT_EQ(help->switches, (std::vector<std::string>{"in:7", "out:8", "in:8"}));
    EXPECT_EQ(historyOf(*rig.app), (std::vector<S>{S::HelpScreen, S::HelpScreen}));
    // With parameter 0 the conditional form leaves both entries in place.
    Events::postEvent(KivoEvent::ConditionalBack, 0);
    rig.run();
    EXPECT_EQ(historyOf(*rig.app).size(), 2u);
    Events::postEvent(KivoEvent::PushHistory, 3);
    rig.run();
    EXPECT_EQ(historyOf(*rig.app).back(), S::PremiumPurchaseConfirmScreen);
    // Going to the main menu drops the three entries gathered so far and leaves only itself.
    switchTo(rig, S::MainMenuScreen);
    EXPECT_EQ(historyOf(*rig.app), (std::vector<S>{S::MainMenuScreen}));
}

// Checks what one render schedules next: 40 ms or so waits in a callback slot, 5 is queued at once
// without one, and 0 schedules nothing. The -1 case acts like 0 because FillLayout raises it to 0.
TEST(AppTest, RenderDelays)
{
    struct Case {
        long delay;
        int slotsUsed;   // render timer waiting in the table
        bool nextQueued; // a render event posted at once
    } cases[] = {{40, 1, false}, {5, 0, true}, {0, 0, false}, {-1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        AppRig rig({240, 320}, c.delay);
        ASSERT_TRUE(rig.app->startUp());
        Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::GuideScreen));
        // Handle the switch and the render it posts, nothing more.
        Message m;
        int renders = 0;
        // Messages are removed and dispatched one at a time, and the loop ends after the first
        // Render, so whatever that render scheduled is still there to be counted.
        while (EventLoop::instance().peekMessage(m, true)) {
            if (m.id == toNumber(KivoEvent::Render) && renders++ == 1)
                break;
            EventLoop::instance().dispatch(m);
            if (m.id == toNumber(KivoEvent::Render))
                break;
        }
        EXPECT_EQ(Callback::usedSlots(), c.slotsUsed);
        bool queued = false;
        // Empties the queue while looking for RunCallback, the message by which an immediate next
        // render arrives.
        while (EventLoop::instance().peekMessage(m, true))
            queued = queued || m.id == toNumber(KivoEvent::RunCallback);
        EXPECT_EQ(queued, c.nextQueued);
        EXPECT_FALSE(Events::isRendering());
    }
}

TEST(AppTest, NothingIsDeliveredBeforeTheFirstScreen)
{
    AppRig rig;
    ASSERT_TRUE(rig.app->startUp());
    // With no current screen, even a key press is reported as not handled.
    EXPECT_FALSE(rig.app->handleEvent(rig.window, msg::KeyDown, vk::Up, 0));
    // A render without a screen still clears the pending flag.
    Events::postEvent(KivoEvent::Render);
    rig.run();
    EXPECT_FALSE(Events::isRendering());
    // A callback record runs once and the message is not handled.
    static int ran = 0;
    // The counter is static so that the lambda can reach it without a capture, and it is reset in
    // case the test is repeated in one process.
    ran = 0;
    // A delay of 0 posts the callback's message straight away, so the next peek finds it without
    // waiting.
    Callback::addCallback([](void*) { ++ran; }, nullptr, 0);
    Message m;
    ASSERT_TRUE(EventLoop::instance().peekMessage(m, true));
    EXPECT_FALSE(rig.app->handleEvent(m.window, m.id, m.wParam, m.lParam));
    EXPECT_FALSE(rig.app->handleEvent(m.window, m.id, m.wParam, m.lParam)); // freed: not again
    EXPECT_EQ(ran, 1);
}

TEST(AppTest, StartUpFailures)
{
    {
        // The inner blocks destroy the first rig before the second is built, so two never exist at
        // once.
        AppRig rig;
        rig.app->setWindow(0);
        EXPECT_FALSE(rig.app->startUp());
    }
    {
        AppRig rig;
        rig.app->setInstance(nullptr);
        EXPECT_FALSE(rig.app->startUp());
    }
}

TEST(AppTest, NoPhoneNorConnectionAlertsAndQueuesExitBeforeTheFirstScreen)
{
    AppRig rig;
    TelephonyProfile broken;
    // No phone line and two failed connection attempts together make up the state under test; both
    // are configured before startUp reads them.
    broken.lines.clear();
    Telephony::instance().configure(broken);
    ConnectionProfile down;
    down.attempts = {ConnectionAttempt::Unavailable, ConnectionAttempt::Unavailable};
    ConnectionPlanner::instance().configure(down);
    ASSERT_TRUE(rig.app->startUp());
    ASSERT_FALSE(rig.boxes.records().empty());
    EXPECT_EQ(rig.boxes.records().back().text,
              "(Error 0) There was a problem connecting to the network. Please make sure your phone is turned on and "
              "restart the application.");
    EXPECT_EQ(rig.boxes.records().back().title, "Error");
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::DataWarningScreen));
    Message m;
    // Looks without removing. The screen switch was posted after startUp, so finding Destroy at
    // the front shows the exit was queued during it.
    ASSERT_TRUE(EventLoop::instance().peekMessage(m, false));
    EXPECT_EQ(m.id, msg::Destroy); // the exit comes first
}

TEST(AppTest, ShutDownMarksTheSessionClean)
{
    AppRig rig;
    ASSERT_TRUE(rig.app->startUp());
    switchTo(rig, ScreenType::GuideScreen);
    EXPECT_TRUE(rig.app->shutDown());
    EXPECT_EQ(rig.app->getCurrentScreen(), nullptr);
    // Shutting down also takes down the callback table, so no timer may be added after this.
    EXPECT_FALSE(Callback::isInitialised());
    RegKey key;
    ASSERT_EQ(RegistryStore::shared()->openKey(RegRoot::LocalMachine, "Software\\DravikTV", key), RegStatus::Ok);
    // A missing value becomes an empty string, which differs from "0" and fails the check too.
    EXPECT_EQ(key.getString("Session").value_or(""), "0");
}

} // namespace
