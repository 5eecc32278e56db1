#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideView.h"
#include "Framework/guide/IconManager.h"
#include "Framework/ui/Bitmap.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/ListBox.h"
#include "Framework/ui/Screen.h"
#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "Screens/GuideScreen.h"
#include "Screens/MainMenuScreen.h"
#include "Screens/SplashScreen.h"
#include "platform/core/EventLoop.h"
#include "platform/core/KeyState.h"
#include "platform/core/Message.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/DrawRecord.h"
#include "skins/ImageType.h"
#include "testing/harness/HeadlessApp.h"
#include "testing/service/DemoGuide.h"
#include "testing/service/DemoOperator.h"
#include "testing/service/TestService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Stands in for the streaming screen; counts its entries.
class StreamingStandIn : public Screen {
public:
    StreamingStandIn() : Screen("Streaming") {}
    Layout* createLayout(OrientationType) override { return new Layout(240, 268); }
    // Only entering counts; the call made on leaving adds nothing, so a value above zero means the
    // screen was really switched to.
    void screenSwitch(bool entering, long) override { entries += entering ? 1 : 0; }
    int entries = 0;
};

// A returning subscriber logs in to the demo operator, picks bookmarks on
// the main menu and tunes a channel from the guide grid.
class GuideScreensScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the service must run before its host value is passed on, and the
        // screen maker, the demo answers and the settings must all be in place before startUp().
        service = std::make_unique<testservice::TestService>();
        ASSERT_TRUE(service->start());
        harness = std::make_unique<harness::HeadlessApp>(plat::Size{240, 320});
        pump = &harness->pump();
        harness->setScreenMaker([this](ScreenType t) -> Screen* {
            switch (t) {
            case ScreenType::SplashScreen:
                return new SplashScreen;
            case ScreenType::MainMenuScreen:
                return new MainMenuScreen;
            case ScreenType::GuideScreen:
                return new GuideScreen;
            case ScreenType::StreamingScreen:
                // The pointer stays null until the application first asks for this screen, which
                // is why the tests check it before they read entries.
                return streaming = new StreamingStandIn;
            default:
                return nullptr;
            }
        });
        demo.install(*service);
        guide.install(*service);
        harness->useService(service->hostValue(), "user-4711");
        harness->setting(PropertyManager::kSettingsKey, "FTR", "0");
        ASSERT_TRUE(harness->app().startUp());
    }
    void TearDown() override
    {
        // The application goes first, so that it never outlives the service it talks to. The pump
        // pointer and the screens are not to be used after this.
        harness.reset();
        service.reset();
    }
    Screen* current() { return harness->app().getCurrentScreen(); }
    void key(int vk)
    {
        // The events go straight to the application and bypass the window, unlike in softKey().
        // The 60 ms step and the run until idle let the effects of the key finish before the
        // caller looks at them.
        harness->app().handleEvent(harness->window(), plat::msg::KeyDown, static_cast<plat::WParam>(vk), 0);
        harness->app().handleEvent(harness->window(), plat::msg::KeyUp, static_cast<plat::WParam>(vk), 0);
        pump->advance(60);
        pump->runUntilIdle();
    }
    // A soft key goes through the window, where the soft-key bar takes it.
    void softKey(int vk)
    {
        // Posted messages are only queued here; they are dispatched while the pump runs below.
        plat::EventLoop::instance().post(harness->window(), plat::msg::KeyDown, static_cast<plat::WParam>(vk), 0);
        plat::EventLoop::instance().post(harness->window(), plat::msg::KeyUp, static_cast<plat::WParam>(vk), 0);
        pump->advance(60);
        pump->runUntilIdle();
    }
    bool waitFor(const std::function<bool()>& done)
    {
        return pump->runUntil(done, 1000, std::chrono::seconds(10));
    }

    // From the splash screen to the main menu, once its list holds `items`
    // bookmarks (any number, when 0) and the top lineup came; that list, or
    // null when they did not come in time.
    ListBox* reachMainMenu(int items = 0)
    {
        harness->switchTo(ScreenType::SplashScreen);
        ListBox* list = nullptr;
        const bool reached = waitFor([&] {
            // The screen and its list are looked up afresh on each poll, because the current
            // screen changes from splash to menu during the wait. While another screen is current
            // the cast gives null and the wait goes on.
            auto* menu = dynamic_cast<MainMenuScreen*>(current());
            list = menu ? dynamic_cast<ListBox*>(menu->getControl("MenuListBoxPortrait")) : nullptr;
            // A given count must match exactly: with items at 6, a list of 5 or 7 rows keeps
            // waiting until the time limit.
            return list && (items ? list->getItems() == items : list->getItems() > 0) &&
                   Guide::getLineup(0, -1) != nullptr;
        });
        return reached ? list : nullptr;
    }
    // From the splash screen through the main menu's "Full Guide" to the grid.
    void openFullGuide()
    {
        // A fatal assertion only leaves this helper, not the test that called it. Callers that
        // must not continue after a failure wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(reachMainMenu(), nullptr);
        // No Down key is needed, since "Full Guide" is the first row of the menu list.
        key(plat::vk::Select);
        ASSERT_TRUE(waitFor([&] { return dynamic_cast<GuideScreen*>(current()) != nullptr; }));
        render();
    }
    // Draws the current screen once and keeps what it drew.
    void render()
    {
        // Clearing first means that drew() and drewIcon() speak of the latest render() alone.
        // Without a drawing context the record stays empty and both return false.
        record.clear();
        plat::DrawContext* dc = harness->app().getDrawDC();
        if (dc)
            dc->setRecord(&record);
        // The event is only queued, so the pump has to run before the record is detached;
        // otherwise the frame would be drawn unrecorded.
        Events::postEvent(KivoEvent::Render);
        pump->runUntilIdle();
        if (dc)
            dc->setRecord(nullptr);
    }
    bool drew(std::string_view text) const { return record.findText(text) != nullptr; }
    // Icons are recorded under their id plus kIconTagBase, whereas built-in images are searched
    // for by their plain ImageType value.
    bool drewIcon(int iconId) const { return record.findImage(Bitmap::kIconTagBase + iconId) != nullptr; }
    // Requests of `kind` the service received that `match` picks.
    std::size_t requests(testservice::RequestKind kind, const testservice::TestService::RequestMatch& match) const
    {
        std::size_t n = 0;
        // One batch can carry several requests, so they are counted singly. Requests that were
        // made to fail count too, which is why a failure followed by a successful retry gives 2.
        for (const auto& b : service->batches()) {
            if (!b.document)
                continue;
            for (int i = 0; i < KivoTalk::Object::arrayGetLength(b.document->requests); ++i) {
                const auto* r = KivoTalk::Object::arrayGetDataObject(b.document->requests, i);
                // The null check and the kind check come before match, so the matcher sees only
                // requests of the wanted kind. The boolean result adds 0 or 1.
                n += r && testservice::kindOf(*r) == kind && match(*r);
            }
        }
        return n;
    }
    static testservice::TestService::RequestMatch lineupIs(int id)
    {
        // A request whose lineupId is unset compares unequal to any id and is not counted.
        return [id](const KivoTalk::SimpleRequestType& r) { return r.lineup && r.lineup->lineupId == id; };
    }
    static testservice::TestService::RequestMatch detailNames(int id)
    {
        return [id](const KivoTalk::SimpleRequestType& r) {
            if (!r.lineupDetail || !r.lineupDetail->channelIds)
                return false;
            // Commas around both the list and the id keep a number from matching inside a longer
            // one: id 3 is found in ",3,4,5," but not in ",13,30,".
            const std::string list = "," + *r.lineupDetail->channelIds + ",";
            return list.find("," + std::to_string(id) + ",") != std::string::npos;
        };
    }
    static testservice::TestService::RequestMatch iconIs(int id)
    {
        return [id](const KivoTalk::SimpleRequestType& r) {
            // Searching backwards from position 0 tests for a prefix. The dot ends the number, so
            // id 12 matches "12.x" but not "123.x".
            return r.icon && r.icon->iconSpec && r.icon->iconSpec->rfind(std::to_string(id) + ".", 0) == 0;
        };
    }
    static GuideChannel* newsEntry(int id)
    {
        // Gives null both while the folder has not loaded and when it has no such channel. Tests
        // call this again after leaving the folder instead of relying on an older pointer.
        GuideLineup* news = Guide::getLineup(kNews, 0);
        return news ? news->getChannelById(id) : nullptr;
    }

    // "News" opened in the full guide after its first detail request naming
    // "News 24" failed as `how`; drawn once its retry wait has begun.
    void openNewsWithNews24DetailFailed(testservice::Misbehaviour how)
    {
        // The failure is arranged before the guide opens, so that the very first detail request
        // naming the channel meets it.
        service->failRequests(testservice::RequestKind::LineupDetail, detailNames(kNews24), 1, how);
        ASSERT_NO_FATAL_FAILURE(openFullGuide());
        key(plat::vk::Select); // "News"
        ASSERT_TRUE(waitFor([] {
            GuideChannel* e = newsEntry(kNews24);
            // A positive remaining time shows that the failure has reached the application and its
            // retry wait is running, not merely that the request was sent.
            return e && e->detailRetryIn(Utils::getTime()) > 0;
        }));
        render();
    }

    static constexpr int kNews = 100;    // the top lineup's first folder
    static constexpr int kNews24 = 3;    // its first channel
    std::unique_ptr<testservice::TestService> service;
    std::unique_ptr<harness::HeadlessApp> harness;
    plat::HeadlessPump* pump = nullptr;
    testservice::DemoOperator demo{testservice::DemoOperator::Settings{}};
    testservice::DemoGuide guide;
    StreamingStandIn* streaming = nullptr; // the screen manager's
    plat::DrawRecord record;
};

TEST_F(GuideScreensScenario, MainMenuBookmarkOpensTheGuideAndSelectTunesTheChannel)
{
    ListBox* list = reachMainMenu(6);
    ASSERT_NE(list, nullptr);
    // A missing row yields an empty string, so the comparison fails with a message instead of
    // dereferencing null.
    EXPECT_EQ(list->getItem(0)->row ? list->getItem(0)->row->getText() : "", "Full Guide");

    // "Dravik One" is the sixth bookmark: lineup 0, channel 1.
    for (int i = 0; i < 5; ++i)
        key(plat::vk::Down);
    // Five steps down from index 0 reach index 5, the last of the six rows.
    key(plat::vk::Select);
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<GuideScreen*>(current()) != nullptr; }));
    Events::postEvent(KivoEvent::Render);
    pump->runUntilIdle();
    auto* view = dynamic_cast<GuideView*>(current()->getControl("guideViewPortrait"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Guide::getLineupId(), 0);
    EXPECT_EQ(Guide::getLineupView(0)->highlight, 0);
    GuideLineup* top = Guide::getLineup(0, -1);
    ASSERT_NE(top, nullptr);
    // With the highlight at 0, the channel at the top of the view is also the selected one, so
    // this is the channel that Select tunes below.
    EXPECT_EQ(top->getChannel(Guide::getLineupView(0)->top)->id, 1);

    key(plat::vk::Select);
    ASSERT_TRUE(waitFor([&] { return streaming && streaming->entries > 0; }));
    EXPECT_EQ(Guide::getCurrentChannel(false)->channelId, 1);
    EXPECT_EQ(Guide::getCurrentChannel(false)->name, testservice::DemoGuide::findChannel(1)->name);
}

TEST_F(GuideScreensScenario, AMenuOfManyBadBookmarksAlertsOnceAndShowsTheGoodOnes)
{
    const testservice::DemoGuide demoGuide = guide;
    service->setAnswer(testservice::RequestKind::Lineup, [demoGuide](const KivoTalk::SimpleRequestType& r,
                                                                     const testservice::RecordedBatch&) {
        KivoTalk::SimpleResponseType a = demoGuide.lineupAnswer(r);
        // Only the menu lineup gets the 300 extra bookmarks; other lineup requests keep the
        // ordinary demo answer.
        if (r.lineup->lineupKind.value_or("") == "menu")
            for (int i = 0; i < 300; ++i) {
                auto b = std::make_unique<KivoTalk::BookmarkType>();
                b->path = "/dravik/Hardcoded" + std::to_string(i) + "/@1";
                b->name = "Bad " + std::to_string(i);
                KivoTalk::Object::arrayAddDataObject(a.lineup->bookmarks, std::move(b));
            }
        return a;
    });
    // Waiting for exactly 6 rows proves that the bad bookmarks were left out, since keeping them
    // would give 306.
    ListBox* list = reachMainMenu(6);
    ASSERT_NE(list, nullptr);
    // Pending work is finished first, so that a second alert would be in the records by the time
    // they are counted.
    pump->runUntilIdle();
    const auto& boxes = harness->boxes().records();
    EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.title == "Bookmark Error"; }),
              1);
    EXPECT_EQ(list->getItem(0)->row ? list->getItem(0)->row->getText() : "", "Full Guide");
}

TEST_F(GuideScreensScenario, AFolderIsEnteredAndLeftAndBackAtTheTopOpensTheMainMenu)
{
    ASSERT_NE(reachMainMenu(), nullptr);
    key(plat::vk::Select); // "Full Guide"
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<GuideScreen*>(current()) != nullptr; }));
    Events::postEvent(KivoEvent::Render);
    pump->runUntilIdle();

    key(plat::vk::Select); // the first entry is the "News" folder
    // The current lineup id changes at once on entering the folder, while its contents arrive
    // later; hence the separate wait for the lineup.
    EXPECT_EQ(Guide::getLineupId(), 100);
    EXPECT_EQ(Guide::getParentLineupId(), 0);
    ASSERT_TRUE(waitFor([&] { return Guide::getLineup(100, 0) != nullptr; }));

    Events::postEvent(KivoEvent::GuideBack);
    pump->runUntilIdle();
    EXPECT_EQ(Guide::getLineupId(), 0);
    Events::postEvent(KivoEvent::GuideBack);
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<MainMenuScreen*>(current()) != nullptr; }));
}

TEST_F(GuideScreensScenario, AFolderWhoseLineupFailedShowsItsChannelsWhenEnteredAgain)
{
    using testservice::RequestKind;
    // The first request for "News" gets a 500; later ones are answered.
    service->failRequests(RequestKind::Lineup, lineupIs(kNews), 1, testservice::Misbehaviour::ServerError);
    openFullGuide();

    // Holding the answers keeps the request under way long enough to draw the loading state before
    // the failure arrives.
    service->hold();
    key(plat::vk::Select); // "News"
    // The exchange carrying it (or one ahead of it) waits at the service.
    ASSERT_TRUE(pump->runUntil([&] { return service->heldCount() > 0; }, 0, std::chrono::seconds(10)));
    render();
    EXPECT_TRUE(drew("loading..."));
    service->release();
    ASSERT_TRUE(waitFor([] { return Guide::lineupRetryIn(kNews) > 0; }));
    render();
    EXPECT_TRUE(drew("loading...")) << "the failed folder is still loading";
    EXPECT_EQ(Guide::getLineup(kNews, 0), nullptr);

    // Away and back within the wait: not asked again.
    softKey(plat::vk::F1); // "Back"
    ASSERT_EQ(Guide::getLineupId(), 0);
    key(plat::vk::Select);
    ASSERT_EQ(Guide::getLineupId(), kNews);
    render();
    // Entering the folder again and drawing it would normally ask for it; the count stays at 1
    // because the retry wait has not ended.
    EXPECT_EQ(requests(RequestKind::Lineup, lineupIs(kNews)), 1u);

    // Away while the wait ends: nothing needs it, nothing is asked.
    softKey(plat::vk::F1);
    // Part of the wait may already have passed, so moving on by its full length is certain to end
    // it. The top lineup is on show meanwhile, and drawing that must not ask for "News".
    pump->advance(RequestMarks::kRetryMs);
    render();
    EXPECT_EQ(requests(RequestKind::Lineup, lineupIs(kNews)), 1u);

    // Back again: asked, answered and shown.
    key(plat::vk::Select);
    ASSERT_TRUE(waitFor([] { return Guide::getLineup(kNews, 0) != nullptr; }));
    render();
    // Its rows (numbers) and name; its programs may or may not be there yet.
    EXPECT_TRUE(drew("News"));
    // The channel number comes with the lineup itself, so it can be checked without waiting for
    // the separate detail answer.
    EXPECT_TRUE(drew(std::to_string(newsEntry(kNews24)->number)));
    EXPECT_FALSE(drew("loading..."));
    EXPECT_EQ(requests(RequestKind::Lineup, lineupIs(kNews)), 2u);
}

TEST_F(GuideScreensScenario, AChannelWhoseDetailFailedGetsItsProgramsAndAddressWhenShownAgain)
{
    using testservice::RequestKind;
    // The first detail request naming "News 24" gets a 500.
    ASSERT_NO_FATAL_FAILURE(openNewsWithNews24DetailFailed(testservice::Misbehaviour::ServerError));
    GuideChannel* news24 = newsEntry(kNews24);
    EXPECT_TRUE(news24->url.empty());
    EXPECT_TRUE(news24->programs.empty());
    // The failed request must no longer count as pending, or the channel would seem to be still
    // waiting for an answer.
    EXPECT_FALSE(news24->detailPending);
    EXPECT_TRUE(drew(news24->name + "\nloading...")) << "the highlighted channel's description";

    softKey(plat::vk::F1); // "Back"
    pump->advance(RequestMarks::kRetryMs);
    key(plat::vk::Select); // "News" again
    ASSERT_TRUE(waitFor([] {
        GuideChannel* e = newsEntry(kNews24);
        return e && !e->url.empty() && !e->programs.empty();
    }));
    news24 = newsEntry(kNews24);
    render();
    auto* view = dynamic_cast<GuideView*>(current()->getControl("guideViewPortrait"));
    ASSERT_NE(view, nullptr);
    // The span is 1800 per grid column, so these are the programs that fall in the visible part of
    // the grid; with 3 columns it would be 5400.
    const std::vector<GuideProgram*> shown = news24->getPrograms(view->getGridStart(), view->getColumns() * 1800);
    ASSERT_FALSE(shown.empty());
    // The highlighted cell's program in the description, the next one in its cell.
    EXPECT_EQ(view->getDescription().rfind(shown.front()->title, 0), 0u) << view->getDescription();
    EXPECT_TRUE(drew(view->getDescription()));
    // A single program may fill the whole visible span, and then there is no second cell to check.
    if (shown.size() > 1) {
        EXPECT_TRUE(drew(shown[1]->title));
    }
    EXPECT_EQ(requests(RequestKind::LineupDetail, detailNames(kNews24)), 2u);

    key(plat::vk::Select); // tunes it
    ASSERT_TRUE(waitFor([&] { return streaming && streaming->entries > 0; }));
    EXPECT_EQ(Guide::getCurrentChannel(false)->url, guide.streamAddress(kNews24));
}

TEST_F(GuideScreensScenario, AChannelTunedRightAfterItsDetailFailedStillGetsItsAddress)
{
    using testservice::RequestKind;
    // The first detail request naming "News 24" is answered with an exception.
    ASSERT_NO_FATAL_FAILURE(openNewsWithNews24DetailFailed(testservice::Misbehaviour::None));
    ASSERT_TRUE(newsEntry(kNews24)->url.empty());

    // Chosen within the wait: asked again once the wait is over, long
    // before the address wait gives up.
    key(plat::vk::Select);
    ASSERT_TRUE(waitFor([&] { return streaming && streaming->entries > 0; }));
    // The streaming screen opens although the address is still missing, and tuning does not cut
    // the retry wait short: there is still just the one failed request.
    EXPECT_EQ(requests(RequestKind::LineupDetail, detailNames(kNews24)), 1u);
    pump->advance(RequestMarks::kRetryMs);
    // The same ChannelInfo is watched throughout, so the late address has to be filled into the
    // channel already playing.
    const ChannelInfo* playing = Guide::getCurrentChannel(false);
    ASSERT_TRUE(waitFor([&] { return !playing->url.empty(); }));
    EXPECT_EQ(playing->url, guide.streamAddress(kNews24));
    EXPECT_EQ(requests(RequestKind::LineupDetail, detailNames(kNews24)), 2u);

    // Time is moved past the address wait as well, to show that its alert does not appear once the
    // address has come.
    pump->advance(Guide::kStreamAddressWaitMs);
    pump->runUntilIdle();
    for (const auto& box : harness->boxes().records())
        EXPECT_NE(box.text, "This channel is currently unavailable (7000)");
    EXPECT_EQ(Utils::getCurrentScreen(), ScreenType::StreamingScreen);
}

TEST_F(GuideScreensScenario, AnIconWhoseRequestFailedIsShownWhenItsRowIsShownAgain)
{
    using testservice::RequestKind;
    const int icon = testservice::DemoGuide::kIconBase + kNews24;
    service->failRequests(RequestKind::Icon, iconIs(icon), 1);
    openFullGuide();
    key(plat::vk::Select); // "News"
    // The wait ends only when the failure has been noted, so the next frame shows how the row
    // looks without its icon.
    ASSERT_TRUE(waitFor([&] { return IconManager::retryIn(icon) > 0; }));
    render();
    EXPECT_FALSE(drewIcon(icon));
    EXPECT_NE(record.findImage(static_cast<int>(ImageType::iconGeneric)), nullptr) << "the generic icon instead";

    softKey(plat::vk::F1); // "Back"
    pump->advance(RequestMarks::kRetryMs);
    render();
    EXPECT_EQ(requests(RequestKind::Icon, iconIs(icon)), 1u) << "not asked while not shown";
    key(plat::vk::Select);
    // The icon must have reached the image manager before drawing; an answered request alone would
    // not ensure that the next frame shows it.
    ASSERT_TRUE(waitFor([&] { return ImageManager::getIcon(icon) != nullptr; }));
    render();
    EXPECT_TRUE(drewIcon(icon));
    EXPECT_EQ(requests(RequestKind::Icon, iconIs(icon)), 2u);
}

} // namespace
