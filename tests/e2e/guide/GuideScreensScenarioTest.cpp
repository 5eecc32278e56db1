#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideView.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/ListBox.h"
#include "Framework/ui/Screen.h"
#include "Screens/GuideScreen.h"
#include "Screens/MainMenuScreen.h"
#include "Screens/SplashScreen.h"
#include "platform/core/KeyState.h"
#include "platform/core/Message.h"
#include "testing/harness/HeadlessApp.h"
#include "testing/service/DemoGuide.h"
#include "testing/service/DemoOperator.h"
#include "testing/service/TestService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

// Stands in for the streaming screen; counts its entries.
class StreamingStandIn : public Screen {
public:
    StreamingStandIn() : Screen("Streaming") {}
    Layout* createLayout(OrientationType) override { return new Layout(240, 268); }
    void screenSwitch(bool entering, long) override { entries += entering ? 1 : 0; }
    int entries = 0;
};

// A returning subscriber logs in to the demo operator, picks bookmarks on
// the main menu and tunes a channel from the guide grid.
class GuideScreensScenario : public ::testing::Test {
protected:
    static constexpr const char* kSigningKey =
        "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"
        "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

    void SetUp() override
    {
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
                return streaming = new StreamingStandIn;
            default:
                return nullptr;
            }
        });
        demo.install(*service);
        guide.install(*service);
        harness->setting(PropertyManager::kOverrideKey, "HOST", service->hostValue());
        harness->setting(PropertyManager::kSettingsKey, PropertyManager::kHmacKeyName, kSigningKey);
        harness->setting(PropertyManager::kSettingsKey, "UID", "user-4711");
        harness->setting(PropertyManager::kSettingsKey, "FTR", "0");
        ASSERT_TRUE(harness->app().startUp());
    }
    void TearDown() override
    {
        harness.reset();
        service.reset();
    }
    Screen* current() { return harness->app().getCurrentScreen(); }
    void key(int vk)
    {
        harness->app().handleEvent(harness->window(), plat::msg::KeyDown, static_cast<plat::WParam>(vk), 0);
        harness->app().handleEvent(harness->window(), plat::msg::KeyUp, static_cast<plat::WParam>(vk), 0);
        pump->advance(60);
        pump->runUntilIdle();
    }
    bool waitFor(const std::function<bool()>& done)
    {
        return pump->runUntil(done, 1000, std::chrono::seconds(10));
    }

    std::unique_ptr<testservice::TestService> service;
    std::unique_ptr<harness::HeadlessApp> harness;
    plat::HeadlessPump* pump = nullptr;
    testservice::DemoOperator demo{testservice::DemoOperator::Settings{}};
    testservice::DemoGuide guide;
    StreamingStandIn* streaming = nullptr; // the screen manager's
};

TEST_F(GuideScreensScenario, MainMenuBookmarkOpensTheGuideAndSelectTunesTheChannel)
{
    harness->switchTo(ScreenType::SplashScreen);
    ListBox* list = nullptr;
    ASSERT_TRUE(waitFor([&] {
        auto* menu = dynamic_cast<MainMenuScreen*>(current());
        list = menu ? dynamic_cast<ListBox*>(menu->getControl("MenuListBoxPortrait")) : nullptr;
        return list && list->getItems() == 6 && Guide::getLineup(0, -1) != nullptr;
    }));
    EXPECT_EQ(list->getItem(0)->row ? list->getItem(0)->row->getText() : "", "Full Guide");

    // "Dravik One" is the sixth bookmark: lineup 0, channel 1.
    for (int i = 0; i < 5; ++i)
        key(plat::vk::Down);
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
    EXPECT_EQ(top->getChannel(Guide::getLineupView(0)->top)->id, 1);

    key(plat::vk::Select);
    ASSERT_TRUE(waitFor([&] { return streaming && streaming->entries > 0; }));
    EXPECT_EQ(Guide::getCurrentChannel(false)->channelId, 1);
    EXPECT_EQ(Guide::getCurrentChannel(false)->name, testservice::DemoGuide::findChannel(1)->name);
}

TEST_F(GuideScreensScenario, AFolderIsEnteredAndLeftAndBackAtTheTopOpensTheMainMenu)
{
    harness->switchTo(ScreenType::SplashScreen);
    ASSERT_TRUE(waitFor([&] {
        auto* menu = dynamic_cast<MainMenuScreen*>(current());
        auto* list = menu ? dynamic_cast<ListBox*>(menu->getControl("MenuListBoxPortrait")) : nullptr;
        return list && list->getItems() > 0 && Guide::getLineup(0, -1) != nullptr;
    }));
    key(plat::vk::Select); // "Full Guide"
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<GuideScreen*>(current()) != nullptr; }));
    Events::postEvent(KivoEvent::Render);
    pump->runUntilIdle();

    key(plat::vk::Select); // the first entry is the "News" folder
    EXPECT_EQ(Guide::getLineupId(), 100);
    EXPECT_EQ(Guide::getParentLineupId(), 0);
    ASSERT_TRUE(waitFor([&] { return Guide::getLineup(100, 0) != nullptr; }));

    Events::postEvent(KivoEvent::GuideBack);
    pump->runUntilIdle();
    EXPECT_EQ(Guide::getLineupId(), 0);
    Events::postEvent(KivoEvent::GuideBack);
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<MainMenuScreen*>(current()) != nullptr; }));
}

} // namespace
