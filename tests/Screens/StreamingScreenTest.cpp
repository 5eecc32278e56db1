/*
 * Drives the streaming screen through whole sessions: entering with a channel, drawing frames,
 * sending keys and system events, and leaving. The fixture swaps the media engine for a fake one
 * and time for a virtual clock, so a test can wait a minute of break timer at once and read the
 * address the player holds. Results are seen in the player's current address, the posted events,
 * the soft-key labels and two draw records, one for the screen and one for the strip. Most
 * settings used here are global, so TearDown puts them back for the next test.
 */
#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/guide/ChannelInfo.h"
#include "Framework/overlay/ActivityZone.h"
#include "Framework/service/Logging.h"
#include "Framework/service/PhoneManager.h"
#include "Framework/ui/FontManager.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/Softkey.h"
#include "Player/Player.h"
#include "Player/PlayerHost.h"
#include "Player/PlayerScreen.h"
#include "Screens/StreamingScreen.h"
#include "Screens/StreamingScreen240x320Layout.h"
#include "Screens/StreamingScreen320x320Layout.h"
#include "Screens/StreamingScreenLayout.h"
#include "platform/core/HeadlessPump.h"
#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/FixedFontProvider.h"
#include "platform/gfx/ScopedFontProvider.h"
#include "platform/media/FakeMediaEngine.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "platform/store/RegistryStore.h"
#include "platform/window/WindowSystem.h"
#include "testing/rig/RigFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A screen that always reads as a moving, non-black picture, so the player's
// picture checks stay quiet.
class MovingPictureScreen final : public PlayerScreen {
public:
    bool readable() override { return true; }
    // Consecutive reads differ, since the counter moves the value between 0x404040 and 0x4040A0.
    // That is what makes the picture look as if it moves while staying clear of black.
    std::optional<std::uint32_t> pixel(int, int) override { return 0x404040u + (++reads % 97); }
    std::optional<plat::Rect> drawingWindowRect() override { return plat::Rect::fromSize(0, 0, 240, 268); }
    void setWaitCursor(bool) override {}
    std::uint32_t reads = 0;
};

// The streaming screen on the headless window system: settings in a temporary
// folder, the skin and 8 px fonts, the timer table on a virtual clock, the
// fake media engine, and a log of the events posted to the main window.
class StreamingScreenTest : public rig::RigFixture {
protected:
    rig::HeadlessRig::Options rigOptions() const override
    {
        return rig::HeadlessRig::asApplication({.home = "dravik-streaming"});
    }
    void SetUp() override
    {
        rig.setHandler([this](const plat::Message& m) { posted.push_back({m.id, m.wParam}); });
        // A fatal failure in the base set-up just returns from that function; the macro makes this
        // one stop too.
        ASSERT_NO_FATAL_FAILURE(RigFixture::SetUp());
        Utils::setOrientation(OrientationType::Portrait);
        Utils::setFullscreen(false);
        PhoneManager::init();
        ASSERT_TRUE(PropertyManager::init());
        // This value shows up as "vid=V" in the addresses the tests expect.
        PropertyManager::setProperty("VID", "V");
        FontManager::cleanup();
        ASSERT_TRUE(FontManager::init(1));
        ImageManager::cleanup();
        ASSERT_TRUE(ImageManager::init());
        ImageManager::setDC(&dc);
        Utils::setDrawDC(&dc);
        // Zero keeps the break timer off, so it can't interfere with tests that move the clock for
        // other reasons. Tests about the timer set their own intervals before entering.
        Utils::setBreakTimerWarning(0);
        Utils::setBreakTimerShutdown(0);

        plat::MediaEngine::setFactory([this]() -> std::unique_ptr<plat::MediaEngine> {
            auto e = std::make_unique<plat::FakeMediaEngine>();
            // The player side owns the engine; this plain pointer lets a test fire its callbacks
            // and count its calls. It stays null until the factory has run, and follows the newest
            // engine if the factory runs again.
            engine = e.get();
            return e;
        });
        Player::setScreen(&pictureScreen);
        ASSERT_TRUE(Player::init());
    }
    void TearDown() override
    {
        pump->runUntilIdle();
        // The screen goes before the player and the managers it works with. The pump has already
        // run, so messages still queued were handled while the screen existed.
        screen.reset();
        Player::cleanup();
        Player::setScreen(nullptr);
        // The factory captures this fixture, so it must not outlive it.
        plat::MediaEngine::setFactory(nullptr);
        Utils::stopFakeProgress();
        Utils::setBreakTimerWarning(0);
        Utils::setBreakTimerShutdown(0);
        Utils::setFullscreen(false);
        Utils::setFullScreenByDefault(false);
        Utils::setDrawDC(nullptr);
        ImageManager::cleanup();
        FontManager::cleanup();
        PropertyManager::cleanup();
        PhoneManager::cleanup();
        RigFixture::TearDown();
    }

    static ChannelInfo* channel(const std::string& url, bool vod = false)
    {
        auto* c = new ChannelInfo;
        c->name = "Channel Seven";
        c->number = 7;
        c->url = url;
        c->vod = vod;
        return c;
    }
    // Makes the screen and enters it as the application does: switch, then layout.
    void enter(ChannelInfo* info, OrientationType o = OrientationType::Portrait)
    {
        if (!screen) {
            screen = std::make_unique<StreamingScreen>();
            ASSERT_TRUE(screen->create());
            screen->setCreated(true);
            screen->setScreenType(ScreenType::StreamingScreen);
        }
        Utils::setOrientation(o);
        screen->screenSwitch(true, reinterpret_cast<long>(info));
        ASSERT_TRUE(screen->selectLayout(o));
    }
    // Mirrors enter() in reverse: the layout is left first, then the screen is switched off.
    void leave()
    {
        screen->layoutExit();
        screen->screenSwitch(false, 0);
    }
    StreamingScreenLayout* layout() const
    {
        return dynamic_cast<StreamingScreenLayout*>(screen->getOrientationLayout(screen->getOrientation()));
    }
    // Renders one frame into two records: the strip paints into an off-screen context of its own,
    // so its texts land in zoneRecord and the rest in record. The recorder is attached on each
    // call because another orientation can bring another layout and zone. Needs enter() first, as
    // it uses the current layout.
    long draw()
    {
        record.clear();
        if (ActivityZone* zone = layout()->getActivityZone())
            zone->getOffscreenDC()->setRecord(&zoneRecord);
        zoneRecord.clear();
        return screen->renderControl(&dc, 0);
    }
    // The third parameter carries the source of a tap; for key and phone events the tests pass the
    // code as the first one.
    bool deliver(KivoEvent type, std::intptr_t p0 = 0, std::intptr_t p1 = 0, std::intptr_t p2 = 0)
    {
        Event e(type);
        e.addParam(p0);
        e.addParam(p1);
        e.addParam(p2);
        return screen->handleEvent(&e);
    }
    // The events posted since the last call, as (number, first parameter).
    std::vector<std::pair<unsigned, std::uintptr_t>> takePosted()
    {
        pump->runUntilIdle();
        auto out = std::move(posted);
        posted.clear();
        Events::setRendering(false);
        return out;
    }
    // Empties the log whatever the outcome, so one step's events can be searched just once this
    // way. Without a parameter, the event number alone decides.
    bool wasPosted(KivoEvent e, std::optional<std::uintptr_t> param = {})
    {
        for (const auto& [id, w] : takePosted())
            if (id == toNumber(e) && (!param || *param == w))
                return true;
        return false;
    }
    std::string playing() const { return Player::host() ? Player::host()->currentUrl : std::string(); }
    // The engine reports the picture as started.
    void started()
    {
        ASSERT_NE(engine, nullptr);
        engine->fireBuffering(true);
        engine->setProgress(100);
        engine->fireBuffering(false);
        // These 50 ms count towards the break timer, so tests that call started() must include
        // them in their sums.
        pump->advance(50);
    }
    std::vector<std::string> labels(bool left) const
    {
        std::vector<std::string> out;
        auto* bar = dynamic_cast<Softkey*>(screen->getSoftkey());
        // A screen without a soft-key bar gives an empty list, the same as a bar without items.
        if (!bar)
            return out;
        for (const auto& item : left ? bar->getLeftItems() : bar->getRightItems())
            out.push_back(item->label);
        return out;
    }

    plat::FakeMediaEngine* engine = nullptr;
    MovingPictureScreen pictureScreen;
    std::vector<std::pair<unsigned, std::uintptr_t>> posted;
    plat::FixedFontProvider fixed{8};
    plat::ScopedFontProvider useFixed{fixed};
    plat::Surface surface{320, 320};
    plat::DrawContext dc{surface};
    plat::DrawRecord record;
    plat::DrawRecord zoneRecord;
    std::unique_ptr<StreamingScreen> screen;
};

// The size mark goes at the end of the path, before the query, and the device parameter becomes
// the first one in it. So "ch7?q=1" turns into "ch7-240", then "?vid=V", then "&q=1". Addresses
// with an encoding mark swap its number instead: 001 for the small picture, 002 for the large one.
TEST_F(StreamingScreenTest, StreamAddressesAreShapedForSizeAndDevice)
{
    const struct {
        const char* url;
        bool large;
        const char* expected;
    } cases[] = {
        {"rtsp://h/ch7?q=1", false, "rtsp://h/ch7-240?vid=V&q=1"},
        {"rtsp://h/ch7", false, "rtsp://h/ch7-240?vid=V"},
        {"rtsp://h/ch7", true, "rtsp://h/ch7-320?vid=V"},
        {"rtsp://h/ch7?", false, "rtsp://h/ch7-240?vid=V"},
        {"rtsp://h/ch7?VID=1", false, "rtsp://h/ch7-240?VID=1"},          // no second vid
        {"rtsp://h/ch7?vid=1", false, "rtsp://h/ch7-240?vid=V&vid=1"},    // only "VID" counts
        {"http://h/JBVoD/x_encoding-002.3gp", false, "http://h/JBVoD/x_encoding-001.3gp?vid=V"},
        {"http://h/JBVoD/x_encoding-001.3gp", true, "http://h/JBVoD/x_encoding-002.3gp?vid=V"},
        {"http://h/JBVoD/clip.3gp", true, "http://h/JBVoD/clip.3gp?vid=V"}, // no encoding mark: unchanged
    };
    StreamingScreen240x320Layout portrait;
    StreamingScreen320x320Layout square;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The cast gives both branches the common base type, which the conditional needs to yield
        // a reference instead of failing to compile.
        const StreamingScreenLayout& l = c.large ? static_cast<StreamingScreenLayout&>(square) : portrait;
        EXPECT_EQ(l.isLargeVariant(), c.large);
        EXPECT_EQ(l.formatURL(c.url), c.expected);
    }
    // An empty address stays empty: neither size mark nor device parameter is added, so it can
    // still be recognised as having no stream.
    EXPECT_EQ(StreamingScreenLayout::formatTVURL("", true, false), "");
    Utils::setFullscreen(true); // full screen makes every layout the large variant
    EXPECT_EQ(portrait.formatURL("rtsp://h/ch7"), "rtsp://h/ch7-320?vid=V");
}

TEST_F(StreamingScreenTest, EnteringPlaysTheChannelInEveryOrientationWithTheStripFilled)
{
    const struct {
        OrientationType o;
        const char* expected;
    } cases[] = {
        {OrientationType::Portrait, "rtsp://h/ch7-240?vid=V"},
        {OrientationType::Square, "rtsp://h/ch7-240?vid=V"},
        {OrientationType::Landscape, "rtsp://h/ch7-240?vid=V"},
        {OrientationType::Square320, "rtsp://h/ch7-320?vid=V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.o));
        enter(channel("rtsp://h/ch7"), c.o);
        EXPECT_GE(draw(), 0);
        EXPECT_EQ(playing(), c.expected);
        EXPECT_NE(zoneRecord.findText("Channel Seven"), nullptr);
        EXPECT_NE(zoneRecord.findText("7"), nullptr);
        EXPECT_TRUE(record.texts().empty()); // the strip draws only into its own window
        leave();
        // Leaving must stop the stream, otherwise the next round could pass on the address of the
        // previous one.
        EXPECT_EQ(playing(), "");
    }
    EXPECT_EQ(labels(true), std::vector<std::string>{"Guide"});
    EXPECT_EQ(labels(false), (std::vector<std::string>{"Full Screen", "Mute", "Shortcuts", "Subscriptions", "Settings",
                                                        "Help", "Exit"}));
}

TEST_F(StreamingScreenTest, AnEmptyAddressSimulatesProgressInEveryLayout)
{
    for (OrientationType o : {OrientationType::Portrait, OrientationType::Landscape}) {
        SCOPED_TRACE(static_cast<int>(o));
        enter(channel(""), o);
        EXPECT_GE(draw(), 0);
        EXPECT_EQ(playing(), "");
        // The factory may not have run by now, so a null engine counts as no load. No address may
        // reach an engine in either case.
        EXPECT_EQ(engine ? engine->count("setUrl") : 0, 0);
        leave();
        // The simulated progress is global and would otherwise run on into the next orientation.
        Utils::stopFakeProgress();
    }
}

TEST_F(StreamingScreenTest, FullScreenComesAndGoesWithItsEventAndKeys)
{
    enter(channel("rtsp://h/ch7"));
    draw();
    EXPECT_EQ(playing(), "rtsp://h/ch7-240?vid=V");
    // Kept to prove that leaving full screen brings back the exact window rectangle, not just some
    // smaller one.
    const plat::Rect before = windows->window(main)->rect();
    EXPECT_TRUE(deliver(KivoEvent::FullScreen));
    EXPECT_TRUE(screen->isFullscreen());
    EXPECT_TRUE(Utils::isFullscreen());
    EXPECT_EQ(windows->display().rotation(), 4u);
    Utils::setOrientation(OrientationType::Landscape); // as the application does after the rotation
    EXPECT_TRUE(windows->display().fullScreen());
    EXPECT_EQ(windows->window(main)->rect(), windows->display().bounds());
    // The event is posted, not sent directly, so it shows up once the queue has been run.
    EXPECT_TRUE(wasPosted(KivoEvent::FullScreenUpdated));
    draw();
    EXPECT_EQ(playing(), "rtsp://h/ch7-320?vid=V"); // the next frame plays the large address

    deliver(KivoEvent::OtherKeyDown, 132); // volume keys keep full screen
    EXPECT_TRUE(screen->isFullscreen());
    deliver(KivoEvent::OtherKeyDown, 50);
    EXPECT_FALSE(screen->isFullscreen());
    EXPECT_FALSE(windows->display().fullScreen());
    EXPECT_EQ(windows->window(main)->rect(), before);
    EXPECT_EQ(windows->display().rotation(), 0u);

    // Releasing a soft key also ends it.
    deliver(KivoEvent::FullScreen);
    ASSERT_TRUE(screen->isFullscreen());
    deliver(KivoEvent::OtherKeyUp, 112);
    EXPECT_FALSE(screen->isFullscreen());
}

TEST_F(StreamingScreenTest, FullScreenByDefaultStartsFullAndLeavingItLeavesTheScreen)
{
    Utils::setFullScreenByDefault(true);
    Utils::setPreviousScreen(ScreenType::GuideScreen);
    enter(channel("rtsp://h/ch7"));
    EXPECT_TRUE(screen->isFullscreen());
    // Drops the events of entering, so the Back found below must come from the key.
    takePosted();
    deliver(KivoEvent::OtherKeyDown, 50);
    EXPECT_TRUE(wasPosted(KivoEvent::Back));
}

TEST_F(StreamingScreenTest, WithoutRotationThereIsNoFullScreenItemAndNothingChanges)
{
    // Withdrawn before entering, so the menu that comes with the screen already lacks the item.
    windows->display().setSupportedRotations(0);
    enter(channel("rtsp://h/ch7"));
    const auto options = labels(false);
    EXPECT_EQ(std::count(options.begin(), options.end(), "Full Screen"), 0);
    EXPECT_EQ(options.front(), "Mute");
    const plat::Rect before = windows->window(main)->rect();
    // The request reports success even though it changes nothing, so callers can't tell from the
    // result whether the screen is full; isFullscreen() does that.
    EXPECT_TRUE(screen->showFullscreen(true));
    EXPECT_FALSE(screen->isFullscreen());
    EXPECT_FALSE(windows->display().fullScreen());
    EXPECT_EQ(windows->window(main)->rect(), before);
}

TEST_F(StreamingScreenTest, OnAFirstRunTheEndOfTheWelcomeMovieOpensTheMainMenuOnce)
{
    PropertyManager::setProperty("FTR", "1");
    enter(channel("http://h/JBVoD/welcome_encoding-002.3gp", true));
    takePosted();
    EXPECT_TRUE(deliver(KivoEvent::MediaEnded));
    EXPECT_TRUE(wasPosted(KivoEvent::SetScreen, static_cast<std::uintptr_t>(ScreenType::MainMenuScreen)));
    // The same event now leads back instead of to the main menu: the first-run step is used up by
    // the first end, within the same visit.
    EXPECT_TRUE(deliver(KivoEvent::MediaEnded));
    EXPECT_TRUE(wasPosted(KivoEvent::Back));
}

TEST_F(StreamingScreenTest, OneKeyAfterEnteringDoesNotPostponeTheWarningTwoDo)
{
    Utils::setBreakTimerWarning(60000);
    Utils::setBreakTimerShutdown(90000);
    for (int keys : {1, 2}) {
        SCOPED_TRACE(keys);
        enter(channel("rtsp://h/ch7"));
        for (int i = 0; i < keys; ++i) {
            pump->advance(1000);
            deliver(KivoEvent::OtherKeyDown, 50);
        }
        // Subtracts the time already spent on the keys, so both rounds are checked 60.1 s after
        // entering.
        pump->advance(60100 - 1000 * keys);
        EXPECT_EQ(screen->isBreakWarningShown(), keys == 1);
        pump->advance(2000);
        EXPECT_TRUE(screen->isBreakWarningShown());
        leave();
    }
}

TEST_F(StreamingScreenTest, VideoOnDemandOffersOnlyDoneWhichGoesBack)
{
    enter(channel("http://h/JBVoD/a_encoding-002.3gp", true));
    EXPECT_EQ(labels(true), std::vector<std::string>{"Done"});
    EXPECT_TRUE(labels(false).empty());
    takePosted();
    // Called directly as the menu would call it, with the screen as its untyped argument.
    StreamingScreen::onVodDoneSoftkey(screen.get());
    EXPECT_TRUE(wasPosted(KivoEvent::Back));
}

TEST_F(StreamingScreenTest, BreakTimerWarnsThenReturnsToTheGuide)
{
    Utils::setBreakTimerWarning(60000);
    Utils::setBreakTimerShutdown(90000);
    enter(channel("rtsp://h/ch7"));
    draw();
    started();
    takePosted();

    // Together with the 50 ms from started() this makes 59,900 ms, just short of the limit; the
    // next 200 ms step over it.
    pump->advance(59850); // 59.9 s after entering
    EXPECT_FALSE(screen->isBreakWarningShown());
    pump->advance(200);
    ASSERT_TRUE(screen->isBreakWarningShown());
    draw();
    EXPECT_NE(zoneRecord.findText(StreamingScreen::kBreakWarning), nullptr);
    EXPECT_TRUE(layout()->getActivityZone()->getMessageActive());

    // Another key does not dismiss it; the guide follows at 90 s.
    deliver(KivoEvent::UpKeyDown);
    EXPECT_TRUE(screen->isBreakWarningShown());
    takePosted();
    pump->advance(29600); // 89.85 s after entering
    EXPECT_FALSE(wasPosted(KivoEvent::SetScreen));
    pump->advance(300);
    EXPECT_TRUE(wasPosted(KivoEvent::SetScreen, static_cast<std::uintptr_t>(ScreenType::GuideScreen)));
}

TEST_F(StreamingScreenTest, CentreSelectDismissesTheWarningAndTheTimerStartsOver)
{
    Utils::setBreakTimerWarning(60000);
    Utils::setBreakTimerShutdown(90000);
    enter(channel("rtsp://h/ch7"));
    draw();
    started();
    pump->advance(70000); // warning since 60 s
    ASSERT_TRUE(screen->isBreakWarningShown());
    deliver(KivoEvent::SelectKeyDown);
    EXPECT_FALSE(screen->isBreakWarningShown());
    takePosted();
    // Dismissing does not buy a fresh 60 s. At about 90 s, when the guide would have come, the
    // warning returns instead, and the guide follows some 30 s after that if no key is pressed.
    pump->advance(20100); // 90 s: no activity since 70 s counts, so the warning shows again
    EXPECT_TRUE(screen->isBreakWarningShown());
    EXPECT_FALSE(wasPosted(KivoEvent::SetScreen));
    pump->advance(30000); // 120 s
    EXPECT_TRUE(wasPosted(KivoEvent::SetScreen, static_cast<std::uintptr_t>(ScreenType::GuideScreen)));
}

TEST_F(StreamingScreenTest, BreakTimerIntervalsOfZeroSwitchItOff)
{
    // A negative interval has to count as off just like zero. A timer armed with either would fire
    // well within the second waited below.
    for (long warning : {0L, -5L}) {
        SCOPED_TRACE(warning);
        Utils::setBreakTimerWarning(warning);
        Utils::setBreakTimerShutdown(0);
        enter(channel("rtsp://h/ch7"));
        draw();
        started();
        takePosted();
        pump->advance(1000);
        EXPECT_FALSE(screen->isBreakWarningShown());
        EXPECT_FALSE(wasPosted(KivoEvent::SetScreen));
        leave();
    }
}

// The shutdown of 30 s lies before the warning of 60 s, yet nothing happens at 59.9 s. The warning
// sets the earliest moment, and by 60.1 s the guide has been asked for.
TEST_F(StreamingScreenTest, AShutdownNotAfterTheWarningFollowsRightOnIt)
{
    Utils::setBreakTimerWarning(60000);
    Utils::setBreakTimerShutdown(30000);
    enter(channel("rtsp://h/ch7"));
    takePosted();
    pump->advance(59900);
    EXPECT_FALSE(wasPosted(KivoEvent::SetScreen));
    pump->advance(200);
    EXPECT_TRUE(wasPosted(KivoEvent::SetScreen, static_cast<std::uintptr_t>(ScreenType::GuideScreen)));
}

TEST_F(StreamingScreenTest, ACallStopsThePlayerAndIdleReplaysTheSameAddress)
{
    enter(channel("rtsp://h/ch7"));
    draw();
    started();
    ASSERT_EQ(playing(), "rtsp://h/ch7-240?vid=V");
    // Taken before the call, so the test can prove that resuming loads the address exactly once
    // more.
    const int loads = engine->count("setUrl");

    deliver(KivoEvent::PhoneStatus, 0); // handlers that see every event never mark it taken
    EXPECT_EQ(playing(), "");
    draw(); // drawing does not restart a paused stream
    EXPECT_EQ(playing(), "");
    for (int code : {2, 3, 4}) // coverage, roaming, radio: taken, nothing changes
        deliver(KivoEvent::PhoneStatus, code);
    EXPECT_EQ(playing(), "");

    // A leftover value is planted so that the reset to 0 on resuming is visible.
    layout()->getActivityZone()->setProgress(60);
    deliver(KivoEvent::PhoneStatus, 1);
    EXPECT_EQ(playing(), "rtsp://h/ch7-240?vid=V");
    EXPECT_EQ(engine->count("setUrl"), loads + 1);
    EXPECT_EQ(layout()->getActivityZone()->getProgress(), 0);
}

TEST_F(StreamingScreenTest, DeactivationUnderAnotherWindowStopsUnlessBackgroundStreamingIsAllowed)
{
    for (const char* allowed : {"0", "1"}) {
        SCOPED_TRACE(allowed);
        PropertyManager::setProperty("AllowStreamingInBackground", allowed);
        Utils::setBreakTimerWarning(60000);
        // Both intervals are set on each round before entering, so the timer has something to run;
        // the check after 61 s then shows that deactivation switched it off.
        Utils::setBreakTimerShutdown(90000);
        enter(channel("rtsp://h/ch7"));
        draw();
        started();
        // The other window comes forward before the event, so the screen is deactivated while
        // covered, the case this test is about.
        windows->setForeground({plat::Rect::fromSize(0, 0, 240, 320), "Calendar"});
        deliver(KivoEvent::Deactivate);
        const bool stops = std::string(allowed) != "1";
        EXPECT_EQ(playing().empty(), stops);
        pump->advance(61000);
        EXPECT_FALSE(screen->isBreakWarningShown()); // the break timer is off either way
        // A frame drawn in the background must neither restart a stopped stream nor stop an
        // allowed one.
        draw();
        EXPECT_EQ(playing().empty(), stops);

        windows->clearForeground();
        deliver(KivoEvent::Activate);
        EXPECT_EQ(playing(), "rtsp://h/ch7-240?vid=V");
        leave();
    }
}

TEST_F(StreamingScreenTest, UpOpensTheMiniGuideAndATapOnTheVideoClosesIt)
{
    enter(channel("rtsp://h/ch7"), OrientationType::Landscape);
    draw();
    started();
    ActivityZone* zone = layout()->getActivityZone();
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->getMiniguideActive());
    deliver(KivoEvent::UpKeyDown);
    EXPECT_TRUE(zone->getMiniguideActive());
    deliver(KivoEvent::Tap, 10, 10, ActivityZone::kTapSource); // on the strip: stays open
    EXPECT_TRUE(zone->getMiniguideActive());
    // The point is the same as in the tap before, so the source alone decides whether the guide
    // closes.
    deliver(KivoEvent::Tap, 10, 10, Player::kTapSource);
    EXPECT_FALSE(zone->getMiniguideActive());

    // Left and right change the volume only while the strip is idle, and unmute.
    screen->setMuted(true);
    const int before = Player::getVolume();
    deliver(KivoEvent::RightKeyDown);
    // One press adds 20 and stops at 100: 50 becomes 70, while 90 becomes 100.
    EXPECT_EQ(Player::getVolume(), std::min(100, before + 20));
    EXPECT_FALSE(screen->isMuted());
}

} // namespace
