#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/guide/ChannelInfo.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/Softkey.h"
#include "Screens/DataWarningScreen.h"
#include "Screens/HelpScreen.h"
#include "Screens/ScreenManager.h"
#include "Screens/SettingsScreen.h"
#include "Screens/SplashScreen.h"
#include "platform/shell/RecordingUrlLauncher.h"
#include "platform/shell/UrlOpener.h"
#include "testing/harness/HeadlessApp.h"
#include "testing/service/DemoGuide.h"
#include "testing/service/DemoOperator.h"
#include "testing/service/TestService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testservice::RequestKind;

// Stands in for a screen that is not built yet; keeps what it was entered with.
class StandInScreen : public Screen {
public:
    StandInScreen() : Screen("StandIn") {}
    // The records live as long as the screen does, so a test may read them until the harness is
    // reset.
    ~StandInScreen() override
    {
        for (ChannelInfo* c : channels)
            delete c;
    }
    Layout* createLayout(OrientationType) override { return new Layout(240, 268); }
    void screenSwitch(bool entering, long parameter) override
    {
        if (!entering)
            return;
        ++entries;
        // The streaming screen owns the channel record it is handed.
        if (getName() == "Streaming" && parameter)
            channels.push_back(reinterpret_cast<ChannelInfo*>(parameter));
    }
    int entries = 0;
    std::vector<ChannelInfo*> channels;
};

class FirstScreensScenario : public ::testing::Test {
protected:
    // The harness is built before the wait because the wait needs its pump. A fatal failure here
    // keeps the test body from running.
    void SetUp() override
    {
        service = std::make_unique<testservice::TestService>();
        ASSERT_TRUE(service->start());
        makeHarness({240, 320});
        ASSERT_TRUE(pump->runUntil([&] { return service->isRunning(); }, 0, std::chrono::seconds(5)));
    }
    // Also called in mid-test to change the display size. The screen maker captures the fixture,
    // so the harness must not outlive it.
    void makeHarness(plat::Size display)
    {
        // Destroys the old harness before the new one is constructed; the assignment below would
        // otherwise build the new one while the old still lived. The screen pointers belonged to
        // the old harness and are cleared with it.
        harness.reset();
        mainMenu = streaming = nullptr;
        harness = std::make_unique<harness::HeadlessApp>(display);
        pump = &harness->pump();
        plat::UrlOpener::setLauncher(&urls);
        harness->setScreenMaker([this](ScreenType t) -> Screen* {
            switch (t) {
            case ScreenType::SplashScreen:
                return new SplashScreen;
            case ScreenType::DataWarningScreen:
                return new DataWarningScreen;
            case ScreenType::SettingsScreen:
                return new SettingsScreen;
            case ScreenType::HelpScreen:
                return new HelpScreen;
            case ScreenType::MainMenuScreen:
                // Remembering the pointer at creation means that a null mainMenu proves the screen
                // was not even made.
                return mainMenu = new StandInScreen;
            case ScreenType::StreamingScreen:
                streaming = new StandInScreen;
                // Must happen before the screen is entered, since screenSwitch compares the name.
                streaming->setName("Streaming");
                return streaming;
            default:
                return nullptr;
            }
        });
    }
    void TearDown() override
    {
        // The application goes first, while the service and the launcher it uses still exist. The
        // launcher registration is cleared last because it points at a member of this fixture.
        harness.reset();
        service.reset();
        plat::UrlOpener::setLauncher(nullptr);
    }

    // Installs the answers before the application is pointed at the service and started, so they
    // are in place for its first request. Settings a test wants read at start must be stored
    // before this call.
    void startApp(testservice::DemoOperator::Settings settings)
    {
        demo = std::make_unique<testservice::DemoOperator>(settings);
        demo->install(*service);
        guide.install(*service);
        harness->useService(service->hostValue());
        ASSERT_TRUE(harness->app().startUp());
    }
    Screen* current() { return harness->app().getCurrentScreen(); }
    // Presses the soft key labelled `label` on the current screen.
    void press(const std::string& label)
    {
        // With no current screen, or one without a soft key bar, the result is null and the
        // assertion reports it.
        auto* keys = current() ? dynamic_cast<Softkey*>(current()->getSoftkey()) : nullptr;
        ASSERT_NE(keys, nullptr);
        for (const auto* side : {&keys->getLeftItems(), &keys->getRightItems()})
            for (const auto& item : *side)
                if (item->label == label) {
                    // The callback runs after a delay, so the clock is moved by that delay and the
                    // resulting work is drained before returning. Left items are searched first,
                    // and returning at once avoids walking the items of a screen the press may
                    // have replaced.
                    keys->handleItemSelected(item->commandId);
                    pump->advance(Softkey::kCallbackDelayMs);
                    pump->runUntilIdle();
                    return;
                }
        FAIL() << "no soft key " << label;
    }
    // Flattens the batches in order and keeps duplicates.
    std::vector<RequestKind> allKinds() const
    {
        std::vector<RequestKind> out;
        for (const auto& b : service->batches())
            for (RequestKind k : b.kinds())
                out.push_back(k);
        return out;
    }
    static bool contains(const std::vector<RequestKind>& v, RequestKind k)
    {
        return std::find(v.begin(), v.end(), k) != v.end();
    }

    std::unique_ptr<harness::HeadlessApp> harness;
    // Borrowed from the harness and set again by makeHarness.
    plat::HeadlessPump* pump = nullptr;
    std::unique_ptr<testservice::TestService> service;
    std::unique_ptr<testservice::DemoOperator> demo;
    testservice::DemoGuide guide;
    plat::RecordingUrlLauncher urls;
    StandInScreen* mainMenu = nullptr;  // the screen manager's
    StandInScreen* streaming = nullptr; // the screen manager's
};

TEST_F(FirstScreensScenario, FirstRunGoesFromTheDataWarningThroughANewAccountToTheWelcomeMovie)
{
    harness->setting(PropertyManager::kSettingsKey, "FTR", "1");
    startApp({});
    harness->switchTo(ScreenType::DataWarningScreen);
    ASSERT_NE(dynamic_cast<DataWarningScreen*>(current()), nullptr);
    // The splash screen shows until the login is answered.
    service->hold();
    // Pressing pumps until idle, so without the hold the login could be answered and the splash
    // gone before the next check.
    press("Continue");
    EXPECT_NE(dynamic_cast<SplashScreen*>(current()), nullptr);
    service->release();

    // The pointer is set when the screen is made, which comes before it is entered; waiting for a
    // channel makes sure that the record has arrived.
    ASSERT_TRUE(pump->runUntil([&] { return streaming && !streaming->channels.empty(); }, 2000,
                               std::chrono::seconds(10)));
    const ChannelInfo& movie = *streaming->channels.front();
    EXPECT_EQ(movie.name, "Welcome Movie");
    EXPECT_EQ(movie.description, "DravikTV Welcome Movie");
    EXPECT_EQ(movie.url, guide.streamAddress(1));
    EXPECT_TRUE(movie.vod);
    EXPECT_EQ(movie.number, -1);
    // The movie is reached directly, without the main menu being created on the way.
    EXPECT_EQ(mainMenu, nullptr);

    // Checks presence alone, not order or number of requests.
    const auto kinds = allKinds();
    for (RequestKind k : {RequestKind::NewAccount, RequestKind::Upgrade, RequestKind::BreakTimer, RequestKind::Lineup,
                          RequestKind::LineupDetail})
        EXPECT_TRUE(contains(kinds, k)) << testservice::kindName(k);
    EXPECT_EQ(harness->stored("NoDataWarningAtStartup"), "0");
    EXPECT_EQ(Utils::getBreakTimerWarning(), 3600L * 1000);
    EXPECT_EQ(Utils::getBreakTimerShutdown(), 120L * 1000);
}

TEST_F(FirstScreensScenario, AReturningSubscriberDecliningAnOptionalUpgradeReachesTheMainMenu)
{
    harness->setting(PropertyManager::kSettingsKey, "UID", "user-4711");
    harness->setting(PropertyManager::kSettingsKey, "FTR", "0");
    testservice::DemoOperator::Settings settings;
    settings.upgrade = testservice::DemoOperator::Upgrade::Optional;
    startApp(settings);
    // Scripted before the switch so that the answer is ready whenever the box appears.
    harness->boxes().answer(plat::MessageBoxResult::No);
    harness->switchTo(ScreenType::SplashScreen);

    ASSERT_TRUE(pump->runUntil([&] { return mainMenu && mainMenu->entries > 0; }, 2000, std::chrono::seconds(10)));
    ASSERT_TRUE(pump->runUntil([&] { return !harness->boxes().records().empty(); }, 2000, std::chrono::seconds(10)));
    const auto& box = harness->boxes().records().front();
    EXPECT_EQ(box.text, settings.upgradeMessage);
    EXPECT_EQ(box.buttons, plat::MessageBoxButtons::YesNo);
    // Drains remaining work first, so that a launch caused by the answer would show up in the
    // check below.
    pump->runUntilIdle();
    EXPECT_TRUE(urls.launched().empty());
    // The stored UID is what sets this run apart from the first one, where a new account is
    // requested.
    EXPECT_FALSE(contains(allKinds(), RequestKind::NewAccount));
}

TEST_F(FirstScreensScenario, AMandatoryUpgradeOpensTheAddress)
{
    harness->setting(PropertyManager::kSettingsKey, "UID", "user-4711");
    harness->setting(PropertyManager::kSettingsKey, "FTR", "0");
    testservice::DemoOperator::Settings settings;
    settings.upgrade = testservice::DemoOperator::Upgrade::Mandatory;
    settings.upgradeUrl = "https://upgrade.example/dravik";
    startApp(settings);
    harness->switchTo(ScreenType::SplashScreen);
    ASSERT_TRUE(pump->runUntil([&] { return !urls.launched().empty(); }, 2000, std::chrono::seconds(10)));
    // Comparing the whole list also proves that the address was opened once.
    EXPECT_EQ(urls.launched(), std::vector<std::string>{"https://upgrade.example/dravik"});
    EXPECT_EQ(harness->boxes().records().front().buttons, plat::MessageBoxButtons::Ok);
}

TEST_F(FirstScreensScenario, ARefusedLoginShowsTheServicesMessage)
{
    harness->setting(PropertyManager::kSettingsKey, "UID", "user-4711");
    testservice::DemoOperator::Settings settings;
    settings.refusalCode = 15000;
    startApp(settings);
    harness->switchTo(ScreenType::SplashScreen);
    ASSERT_TRUE(pump->runUntil([&] { return !harness->boxes().records().empty(); }, 2000, std::chrono::seconds(10)));
    // The service's message may be surrounded by other text, so a substring is enough.
    EXPECT_NE(harness->boxes().records().front().text.find(settings.refusalMessage), std::string::npos);
    EXPECT_EQ(harness->boxes().records().front().title, "Error");
    EXPECT_EQ(mainMenu, nullptr);
}

TEST_F(FirstScreensScenario, TheScreensTakeTheLayoutOfEachDisplaySize)
{
    // Control names carry the layout's suffix, so finding one shows which layout was built. The
    // two square displays lack the full-screen option: 240 by 240 expects one option, 240 by 320
    // expects two.
    const struct {
        plat::Size display;
        OrientationType orientation;
        const char* checkBox;
        bool fullScreenOption;
        const char* movieButton;
    } cases[] = {
        {{240, 320}, OrientationType::Portrait, "DataWarningCheckBox P", true, "ButtonPortrait"},
        {{240, 240}, OrientationType::Square, "DataWarningCheckBox S", false, "ButtonSquare240"},
        {{320, 240}, OrientationType::Landscape, "DataWarningCheckBox L", true, "ButtonLandscape"},
        {{320, 320}, OrientationType::Square320, "DataWarningCheckBox S320", false, "ButtonSquare320"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checkBox);
        // Replaces the harness from SetUp, or from the previous case, while the service keeps
        // running.
        makeHarness(c.display);
        startApp({});
        harness->switchTo(ScreenType::DataWarningScreen);
        ASSERT_NE(current(), nullptr);
        EXPECT_EQ(current()->getOrientation(), c.orientation);
        Control* box = current()->getControl(c.checkBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(current()->getFocus(), box);

        harness->switchTo(ScreenType::SettingsScreen);
        auto* settings = dynamic_cast<SettingsScreen*>(current());
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->optionCount, c.fullScreenOption ? 2 : 1);

        harness->switchTo(ScreenType::HelpScreen);
        ASSERT_NE(dynamic_cast<HelpScreen*>(current()), nullptr);
        ASSERT_NE(current()->getFocus(), nullptr);
        EXPECT_EQ(current()->getFocus()->getName(), c.movieButton);
        // Shuts down explicitly before the next pass destroys this harness.
        harness->app().shutDown();
    }
}

} // namespace
