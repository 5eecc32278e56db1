#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/base/SystemTime.h"
#include "Framework/base/Utils.h"
#include "Framework/service/KivoService.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/Softkey.h"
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
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/core/KeyState.h"
#include "platform/media/FakeMediaEngine.h"
#include "platform/shell/SoftkeyBar.h"
#include "testing/harness/Golden.h"
#include "testing/harness/HeadlessApp.h"
#include "testing/service/DemoGuide.h"
#include "testing/service/DemoOperator.h"
#include "testing/service/TestService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The screens, each reached from the start by keys.
enum class Shot {
    DataWarning,
    Splash,
    MainMenu,
    GuideTop,
    GuideFolder,
    Streaming, // the overlay and the mini guide over a still picture
    FullScreen,
    Help,
    Settings,
    Purchase,
    Confirmation,
    Subscriptions,
    Unsubscribe,
};

const char* shotName(Shot s)
{
    switch (s) {
    case Shot::DataWarning:
        return "data-warning";
    case Shot::Splash:
        return "splash";
    case Shot::MainMenu:
        return "main-menu";
    case Shot::GuideTop:
        return "guide-top";
    case Shot::GuideFolder:
        return "guide-folder";
    case Shot::Streaming:
        return "streaming";
    case Shot::FullScreen:
        return "full-screen";
    case Shot::Help:
        return "help";
    case Shot::Settings:
        return "settings";
    case Shot::Purchase:
        return "purchase";
    case Shot::Confirmation:
        return "confirmation";
    case Shot::Subscriptions:
        return "subscriptions";
    case Shot::Unsubscribe:
        return "unsubscribe";
    }
    return "?";
}

// A phone: its screen's natural size, and how it is held. A turned phone is
// turned once the screen is reached, so the picture is the screen laid out
// again after a rotation.
struct Phone {
    plat::Size natural;
    const char* orientation;
    unsigned rotation;
};

constexpr Phone kPhones[] = {
    {{240, 320}, "portrait", plat::rotation::None},   {{240, 320}, "landscape", plat::rotation::By270},
    {{320, 240}, "landscape", plat::rotation::None},  {{320, 240}, "portrait", plat::rotation::By270},
    {{240, 240}, "square", plat::rotation::None},     {{320, 320}, "square", plat::rotation::None},
};

constexpr Shot kShots[] = {Shot::DataWarning, Shot::Splash,      Shot::MainMenu,     Shot::GuideTop,
                           Shot::GuideFolder, Shot::Streaming,   Shot::FullScreen,   Shot::Help,
                           Shot::Settings,    Shot::Purchase,    Shot::Confirmation, Shot::Subscriptions,
                           Shot::Unsubscribe};

// Every screen on every phone, but full screen: a square screen has none.
std::vector<std::tuple<Shot, Phone>> rows()
{
    std::vector<std::tuple<Shot, Phone>> out;
    for (Shot s : kShots)
        for (const Phone& p : kPhones)
            if (s != Shot::FullScreen || p.natural.width != p.natural.height)
                out.emplace_back(s, p);
    return out;
}

std::string goldenName(Shot s, const Phone& p)
{
    return std::string(shotName(s)) + "-" + std::to_string(p.natural.width) + "x" +
           std::to_string(p.natural.height) + "-" + p.orientation;
}

// Colour bars over a grey ramp: the still picture the fake engine "plays".
// The goldens are about our drawing, so the picture must be the same on
// every run, which no decoder of a live stream promises.
plat::Surface stillFrame()
{
    constexpr std::uint32_t bars[] = {0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                                      0xFFC000C0, 0xFFC00000, 0xFF0000C0, 0xFF101010};
    plat::Surface frame(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            std::uint32_t v = bars[x / 40];
            if (y >= 180) {
                const std::uint32_t g = static_cast<std::uint32_t>(x * 255 / 319);
                v = 0xFF000000 | g << 16 | g << 8 | g;
            }
            frame.setPixel(x, y, v);
        }
    return frame;
}

// The application on the demo operator of the local test service, driven by
// keys on a virtual clock that never moves while an exchange with the
// service is on its way: every answer is handled at the same virtual time
// on every run, so the screens (the guide's time strip, marquees, progress)
// come out the same.
class ScreensGolden : public ::testing::TestWithParam<std::tuple<Shot, Phone>> {
protected:
    // Friday 15 January 2027, 08:20:00 UTC: twenty minutes into a programme slot.
    static constexpr std::int64_t kEpoch = 1'800'001'200;
    static constexpr std::uint32_t kStepMs = 50;
    static constexpr std::uint32_t kKeyGapMs = 100;
    static constexpr std::uint32_t kRestMs = 1000;
    static constexpr std::uint32_t kReachMs = 20000;

    void SetUp() override
    {
        plat::MediaEngine::setFactory([this]() -> std::unique_ptr<plat::MediaEngine> {
            auto made = std::make_unique<plat::FakeMediaEngine>();
            engine = made.get();
            return made;
        });
        service = std::make_unique<testservice::TestService>();
        ASSERT_TRUE(service->start());
        demo.install(*service);
        guide.install(*service);
        app = std::make_unique<harness::HeadlessApp>(std::get<Phone>(GetParam()).natural);
        app->pump().clock().setEpoch(kEpoch);
        Utils::setEpoch([] { return plat::Clock::current().epochSeconds(); });
        // UTC, whatever the machine's zone.
        Utils::setSystime([](std::int64_t seconds, SystemTime& out) {
            const std::time_t t = static_cast<std::time_t>(seconds);
            std::tm tm{};
            if (!gmtime_r(&t, &tm))
                return;
            out = SystemTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_wday, tm.tm_mday,
                             tm.tm_hour,        tm.tm_min,     tm.tm_sec,  0};
        });
        app->useService(service->hostValue());
    }
    void TearDown() override
    {
        if (held)
            service->release();
        app.reset();
        service.reset();
        Utils::setEpoch(nullptr);
        Utils::setSystime(nullptr);
        plat::MediaEngine::setFactory(nullptr);
    }

    // A subscriber who has used the application before: the splash screen first.
    void returningSubscriber()
    {
        app->setting(PropertyManager::kSettingsKey, "UID", "user-4711");
        app->setting(PropertyManager::kSettingsKey, "FTR", "0");
        app->setting(PropertyManager::kSettingsKey, "NoDataWarningAtStartup", "1");
        ASSERT_TRUE(app->start());
        app->switchTo(ScreenType::SplashScreen);
    }

    bool exchangeOnItsWay() const
    {
        const KivoService* client = KivoService::getInstance();
        if (held || !client)
            return false;
        // Sent requests stay counted until their answer has been handled.
        return client->getSentCount() > 0 || client->isAnswerWaiting();
    }
    // Runs what is due now until nothing is queued and no exchange is on its
    // way; the virtual clock stands still meanwhile.
    void settle()
    {
        auto& loop = plat::EventLoop::instance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            loop.runPending(100000);
            if (!exchangeOnItsWay() && loop.queuedCount() == 0)
                return;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the service did not answer within 10 s";
                return;
            }
            loop.waitForPost(2);
        }
    }
    // Moves the clock `ms` forward, settling at every timer on the way.
    void advance(std::uint32_t ms)
    {
        auto& loop = plat::EventLoop::instance();
        settle();
        while (ms > 0) {
            const auto next = loop.msUntilNextTimer();
            std::uint32_t step = next && *next < ms ? *next : ms;
            step = std::max<std::uint32_t>(step, 1); // a due timer that could not be queued
            app->pump().clock().advance(step);
            ms -= step;
            settle();
        }
    }
    // Steps of kStepMs until `done`, at most `budget` ms of virtual time.
    bool until(const std::function<bool()>& done, std::uint32_t budget = kReachMs)
    {
        settle();
        for (std::uint32_t spent = 0; !done(); spent += kStepMs) {
            if (spent >= budget)
                return false;
            advance(kStepMs);
        }
        return true;
    }
    template <typename T>
    bool reach()
    {
        return until([&] { return dynamic_cast<T*>(app->app().getCurrentScreen()) != nullptr; });
    }
    void key(int vk)
    {
        app->windows().keyPress(vk);
        advance(kKeyGapMs);
    }
    // Opens the right soft key's popup and chooses `label` in it with the
    // arrow keys.
    void option(const std::string& label)
    {
        Screen* screen = app->app().getCurrentScreen();
        auto* keys = screen ? dynamic_cast<Softkey*>(screen->getSoftkey()) : nullptr;
        plat::SoftkeyBar* bar = keys ? keys->getBar() : nullptr;
        ASSERT_NE(bar, nullptr);
        key(plat::vk::F2);
        ASSERT_TRUE(bar->isPopupOpen()) << "no popup for " << label;
        const plat::Menu& menu = *bar->key(plat::SoftkeyBar::kRight)->popup;
        int at = -1;
        for (int i = 0; i < menu.count(); ++i)
            if (menu.entry(i)->text == label)
                at = i;
        ASSERT_GE(at, 0) << "no option " << label;
        for (int i = 0; i < menu.count() && bar->highlighted() != at; ++i)
            key(plat::vk::Down);
        ASSERT_EQ(bar->highlighted(), at);
        key(plat::vk::Select);
    }
    // The engine has the address the screen asked for: it shows the still
    // picture and says it plays.
    void play()
    {
        ASSERT_TRUE(until([&] { return engine && !engine->url().empty() && engine->videoWindow() != 0; }));
        ASSERT_TRUE(app->windows().submitFrame(engine->videoWindow(), stillFrame()));
        engine->fireOpenState(plat::MediaOpenState::MediaOpen);
        engine->setProgress(100);
        engine->firePlayState(plat::MediaPlayState::Playing);
        advance(kRestMs);
    }

    void mainMenu()
    {
        returningSubscriber();
        ASSERT_TRUE(reach<MainMenuScreen>());
    }
    // The main menu's first bookmark is the whole guide.
    void guideTop()
    {
        ASSERT_NO_FATAL_FAILURE(mainMenu());
        key(plat::vk::Select);
        ASSERT_TRUE(reach<GuideScreen>());
    }
    // The guide's first entry is the "News" folder.
    void guideFolder()
    {
        ASSERT_NO_FATAL_FAILURE(guideTop());
        key(plat::vk::Select);
    }
    // "Dravik One", the main menu's sixth bookmark, chosen in the guide.
    void streaming()
    {
        ASSERT_NO_FATAL_FAILURE(mainMenu());
        for (int i = 0; i < 5; ++i)
            key(plat::vk::Down);
        key(plat::vk::Select);
        ASSERT_TRUE(reach<GuideScreen>());
        key(plat::vk::Select);
        ASSERT_TRUE(reach<StreamingScreen>());
        ASSERT_NO_FATAL_FAILURE(play());
    }
    // The "Movies" bookmark opens the guide on the "Movies" folder, whose
    // first channel is in the premium package.
    void purchase()
    {
        ASSERT_NO_FATAL_FAILURE(mainMenu());
        for (int i = 0; i < 3; ++i)
            key(plat::vk::Down);
        key(plat::vk::Select);
        ASSERT_TRUE(reach<GuideScreen>());
        key(plat::vk::Select);
        key(plat::vk::Select);
        ASSERT_TRUE(reach<PremiumPurchaseScreen>());
    }
    // The purchase screen's focus is on its subscribe button.
    void confirmation()
    {
        ASSERT_NO_FATAL_FAILURE(purchase());
        key(plat::vk::Select);
        ASSERT_TRUE(reach<PremiumPurchaseConfirmScreen>());
    }
    // Done on the confirmation plays the bought channel; its options lead
    // to the subscriptions.
    void subscriptions()
    {
        ASSERT_NO_FATAL_FAILURE(confirmation());
        key(plat::vk::F1);
        ASSERT_TRUE(reach<StreamingScreen>());
        ASSERT_NO_FATAL_FAILURE(play());
        ASSERT_NO_FATAL_FAILURE(option("Subscriptions"));
        ASSERT_TRUE(reach<PremiumContentSubScreen>());
    }

    void reachShot(Shot shot)
    {
        switch (shot) {
        case Shot::DataWarning:
            app->setting(PropertyManager::kSettingsKey, "FTR", "1");
            ASSERT_TRUE(app->start());
            app->switchTo(ScreenType::DataWarningScreen);
            ASSERT_TRUE(reach<DataWarningScreen>());
            break;
        case Shot::Splash:
            // While the login is unanswered.
            service->hold();
            held = true;
            returningSubscriber();
            ASSERT_TRUE(service->waitForHeld(1));
            ASSERT_TRUE(reach<SplashScreen>());
            break;
        case Shot::MainMenu:
            mainMenu();
            break;
        case Shot::GuideTop:
            guideTop();
            break;
        case Shot::GuideFolder:
            guideFolder();
            break;
        case Shot::Streaming:
            ASSERT_NO_FATAL_FAILURE(streaming());
            key(plat::vk::Down); // the mini guide
            break;
        case Shot::FullScreen:
            ASSERT_NO_FATAL_FAILURE(streaming());
            option("Full Screen");
            break;
        case Shot::Help:
            ASSERT_NO_FATAL_FAILURE(mainMenu());
            option("Help");
            ASSERT_TRUE(reach<HelpScreen>());
            break;
        case Shot::Settings:
            ASSERT_NO_FATAL_FAILURE(mainMenu());
            option("Settings");
            ASSERT_TRUE(reach<SettingsScreen>());
            break;
        case Shot::Purchase:
            purchase();
            break;
        case Shot::Confirmation:
            confirmation();
            break;
        case Shot::Subscriptions:
            subscriptions();
            break;
        case Shot::Unsubscribe:
            ASSERT_NO_FATAL_FAILURE(subscriptions());
            key(plat::vk::Select);
            ASSERT_TRUE(reach<PremiumPurchaseUnsubScreen>());
            break;
        }
    }

    testservice::DemoOperator demo{testservice::DemoOperator::Settings{}};
    testservice::DemoGuide guide;
    std::unique_ptr<testservice::TestService> service;
    std::unique_ptr<harness::HeadlessApp> app;
    plat::FakeMediaEngine* engine = nullptr; // the player's
    bool held = false;
};

void PrintTo(const Phone& p, std::ostream* out)
{
    *out << p.natural.width << "x" << p.natural.height << " " << p.orientation;
}
void PrintTo(Shot s, std::ostream* out) { *out << shotName(s); }

TEST_P(ScreensGolden, LooksAsItsReference)
{
    const auto& [shot, phone] = GetParam();
    reachShot(shot);
    if (HasFatalFailure()) {
        const auto where = harness::Golden::save(app->windows().screen(), goldenName(shot, phone) + ".unreached");
        std::string boxes;
        for (const auto& box : app->boxes().records())
            boxes += "\n  message box: " + box.text;
        FAIL() << "the screen was not reached; the screen then is in " << where << boxes;
    }
    if (phone.rotation != plat::rotation::None) {
        ASSERT_TRUE(app->windows().display().setRotation(phone.rotation));
    }
    advance(kRestMs);
    const harness::Golden::Outcome result = harness::Golden::check(app->windows().screen(), goldenName(shot, phone));
    EXPECT_TRUE(result.ok) << result.message;
    if (result.written)
        std::cout << result.message << "\n";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensGolden,
                         ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<std::tuple<Shot, Phone>>& info) {
                             std::string name = goldenName(std::get<Shot>(info.param), std::get<Phone>(info.param));
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
