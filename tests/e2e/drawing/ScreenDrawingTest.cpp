#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideLineup.h"
#include "Framework/ui/Screen.h"
#include "Screens/PremiumContentSubScreen.h"
#include "testing/harness/HeadlessApp.h"
#include "testing/service/DemoGuide.h"
#include "testing/service/DemoOperator.h"
#include "testing/service/TestService.h"
#include "vending/AuthInfo.h"
#include "vending/Vending.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using testservice::DemoGuide;

// The real screens of a logged-in application over the demo operator, on
// each size of display.
class ScreenDrawing : public ::testing::Test {
protected:
    static constexpr const char* kSigningKey =
        "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"
        "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";
    static constexpr int kMovies = 300;
    static constexpr int kBought = 11;

    void SetUp() override
    {
        service = std::make_unique<testservice::TestService>();
        ASSERT_TRUE(service->start());
        demo = std::make_unique<testservice::DemoOperator>(testservice::DemoOperator::Settings{});
        demo->install(*service);
        guide.install(*service);
    }
    void TearDown() override
    {
        harness.reset();
        service.reset();
    }
    void startApp(plat::Size display)
    {
        harness.reset();
        harness = std::make_unique<harness::HeadlessApp>(display);
        pump = &harness->pump();
        ASSERT_TRUE(pump->runUntil([&] { return service->isRunning(); }, 0, std::chrono::seconds(5)));
        harness->setting(PropertyManager::kOverrideKey, "HOST", service->hostValue());
        harness->setting(PropertyManager::kSettingsKey, PropertyManager::kHmacKeyName, kSigningKey);
        harness->setting(PropertyManager::kSettingsKey, "UID", "user-4711");
        ASSERT_TRUE(harness->app().startUp());
        harness->switchTo(ScreenType::SettingsScreen);
        loggedIn = false;
        ASSERT_TRUE(Vending::authenticate(&ScreenDrawing::told, nullptr));
        ASSERT_TRUE(waitFor([] { return loggedIn; }));
        ASSERT_TRUE(waitFor([] { return Guide::getLineup(0, -1) != nullptr; }));
        ASSERT_TRUE(waitFor([] { return Guide::getLineup(kMovies, 0) != nullptr; }));
    }
    static void told(AuthInfo* info, void*) { loggedIn = info && info->success; }
    static inline bool loggedIn = false;

    bool waitFor(const std::function<bool()>& done) { return pump->runUntil(done, 1000, std::chrono::seconds(10)); }
    Screen* current() { return harness->app().getCurrentScreen(); }
    void show(ScreenType type)
    {
        harness->switchTo(type);
        pump->advance(100);
        pump->runUntilIdle();
    }
    void openPurchase()
    {
        GuideLineup* movies = Guide::getLineup(kMovies, 0);
        Guide::setCurrentChannel(movies ? movies->getChannelById(kBought) : nullptr, true);
        show(ScreenType::PremiumPurchaseScreen);
    }
    // With DRAVIK_SHOTS set, the screen as it is now goes to that folder.
    void shot(const std::string& name)
    {
        const char* dir = std::getenv("DRAVIK_SHOTS");
        if (!dir)
            return;
        std::filesystem::create_directories(dir);
        harness->windows().screenshot(std::filesystem::path(dir) / (name + ".png"));
    }

    std::unique_ptr<testservice::TestService> service;
    std::unique_ptr<testservice::DemoOperator> demo;
    DemoGuide guide;
    std::unique_ptr<harness::HeadlessApp> harness;
    plat::HeadlessPump* pump = nullptr;
};

// Lit pixels of the composited screen in rows [top, bottom) of the client area.
int litPixels(harness::HeadlessApp& app, int taskBar, int top, int bottom)
{
    const int width = app.windows().screen().width();
    int lit = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x)
            lit += (app.screenPixel(x, taskBar + y) & 0xFFFFFF) != 0;
    return lit;
}

TEST_F(ScreenDrawing, RowsBelowAShortLayoutStayBlackAfterAScreenThatDrewThere)
{
    startApp({320, 320});
    // The layouts of this display are 248 or 250 rows high (a footer reaches
    // row 248); none draws below 250.
    constexpr int kTaskBar = 26, kBelowLayouts = 250, kClientHeight = 268;
    for (ScreenType type : {ScreenType::SettingsScreen, ScreenType::HelpScreen, ScreenType::MainMenuScreen,
                            ScreenType::PremiumPurchaseScreen, ScreenType::PremiumContentSubScreen,
                            ScreenType::DataWarningScreen}) {
        SCOPED_TRACE(static_cast<int>(type));
        show(ScreenType::GuideScreen); // draws the whole client area
        ASSERT_EQ(current()->getHeight(), kClientHeight);
        show(type);
        ASSERT_LT(current()->getHeight(), kClientHeight);
        EXPECT_EQ(litPixels(*harness, kTaskBar, kBelowLayouts, kClientHeight), 0);
    }
}

// Not a check: with DRAVIK_SHOTS set, every screen in every size goes to
// that folder, for a person to look at.
TEST_F(ScreenDrawing, Tour)
{
    if (!std::getenv("DRAVIK_SHOTS"))
        GTEST_SKIP() << "set DRAVIK_SHOTS to a folder for the screenshots";
    for (plat::Size size : {plat::Size{240, 320}, plat::Size{240, 240}, plat::Size{320, 240}, plat::Size{320, 320}}) {
        startApp(size);
        const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height);
        const struct {
            ScreenType type;
            const char* name;
        } tour[] = {
            {ScreenType::DataWarningScreen, "datawarning"}, {ScreenType::SettingsScreen, "settings"},
            {ScreenType::HelpScreen, "help"},               {ScreenType::MainMenuScreen, "mainmenu"},
            {ScreenType::PremiumContentSubScreen, "subs"}, {ScreenType::GuideScreen, "guide"},
        };
        for (const auto& t : tour) {
            show(t.type);
            if (t.type == ScreenType::PremiumContentSubScreen)
                waitFor([&] {
                    auto* s = dynamic_cast<PremiumContentSubScreen*>(current());
                    return s && s->getRequestStatus() == PremiumContentSubScreen::Answered;
                });
            pump->runUntilIdle();
            shot(tag + "-" + t.name);
        }
        openPurchase();
        shot(tag + "-purchase");
    }
}

} // namespace
