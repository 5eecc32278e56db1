#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideLineup.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/Scrollable.h"
#include "Framework/ui/TextBox.h"
#include "Screens/PremiumContentSubScreen.h"
#include "Screens/PremiumPurchaseConfirmScreen.h"
#include "Screens/PremiumPurchaseScreen.h"
#include "platform/core/KeyState.h"
#include "platform/gfx/DrawContext.h"
#include "testing/harness/Golden.h"
#include "testing/harness/HeadlessApp.h"
#include "testing/service/DemoGuide.h"
#include "testing/service/DemoOperator.h"
#include "testing/service/RequestKind.h"
#include "testing/service/TestService.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "bindings/KivoTalk/SubscriptionType.h"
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

TEST_F(ScreenDrawing, RowsBelowTheViewsAndLayoutsOfA320x320DisplayAreBlack)
{
    startApp({320, 320});
    // The layouts of this display are 248 or 250 rows high (a footer reaches
    // row 248); none draws below 250.
    constexpr int kTaskBar = 26, kBelowLayouts = 250, kClientHeight = 268;
    for (ScreenType type : {ScreenType::SettingsScreen, ScreenType::HelpScreen, ScreenType::MainMenuScreen,
                            ScreenType::PremiumPurchaseScreen, ScreenType::PremiumContentSubScreen,
                            ScreenType::DataWarningScreen}) {
        SCOPED_TRACE(static_cast<int>(type));
        show(ScreenType::GuideScreen); // a layout of the whole client area, the view 250 rows of it
        ASSERT_EQ(current()->getHeight(), kClientHeight);
        EXPECT_EQ(litPixels(*harness, kTaskBar, kBelowLayouts, kClientHeight), 0);
        show(type);
        ASSERT_LT(current()->getHeight(), kClientHeight);
        EXPECT_EQ(litPixels(*harness, kTaskBar, kBelowLayouts, kClientHeight), 0);
    }
}

TEST_F(ScreenDrawing, TheSystemsTextsFitTheirBoxes)
{
    const struct {
        plat::Size display;
        const char* preview;
        const char* subscribe;
        const char* movie;
        const char* status;
    } sizes[] = {
        {{240, 320}, "Preview Text P", "Subscribe Text P", "ButtonTextPortrait", "Subscriptions textBox P"},
        {{240, 240}, "PPPreviewTSquare240", "PPSubTSquare240", "ButtonTextSquare240", "PCSubTextSquare240"},
        {{320, 240}, "Preview Text L", "Subscribe Text L", "ButtonTextLandscape", "Subscriptions TextBox L"},
        {{320, 320}, "Preview Text BS", "Subscribe Text BS", "ButtonTextSquare320", "Subscriptions textBox BS"},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.status);
        startApp(c.display);
        plat::DrawContext* dc = Utils::getDrawDC();
        ASSERT_NE(dc, nullptr);
        auto box = [&](const char* name) {
            auto* b = current() ? dynamic_cast<TextBox*>(current()->getControl(name)) : nullptr;
            EXPECT_NE(b, nullptr) << name;
            return b;
        };
        // On one line, whole, inside the box and the screen.
        auto fitsOnOneLine = [&](const char* name) {
            TextBox* b = box(name);
            ASSERT_NE(b, nullptr);
            SCOPED_TRACE(b->getText());
            EXPECT_LE(b->textWidth(dc), b->getWidth());
            EXPECT_LE(b->getX() + b->getWidth(), c.display.width);
        };
        openPurchase();
        fitsOnOneLine(c.preview);
        fitsOnOneLine(c.subscribe);
        show(ScreenType::HelpScreen);
        fitsOnOneLine(c.movie);

        // Every status text, wrapped in the box, in as many lines as it has room for.
        show(ScreenType::PremiumContentSubScreen);
        TextBox* status = box(c.status);
        ASSERT_NE(status, nullptr);
        EXPECT_LE(status->getX() + status->getWidth(), c.display.width);
        for (const char* text : {PremiumContentSubScreen::kRetrieving, PremiumContentSubScreen::kNone,
                                 PremiumContentSubScreen::kSome, PremiumContentSubScreen::kFailed}) {
            SCOPED_TRACE(text);
            status->setText(text);
            EXPECT_LE(status->textHeight(dc), status->getHeight());
        }
    }
}

TEST_F(ScreenDrawing, TheHelpTextScrollsByWholeLinesToItsEnd)
{
    constexpr int kLine = 15;
    const struct {
        plat::Size display;
        const char* scroller;
    } sizes[] = {
        {{240, 320}, "ScrollablePortrait"},
        {{240, 240}, "ScrollableSquare240"},
        {{320, 240}, "ScrollableLandscape"},
        {{320, 320}, "ScrollableSquare320"},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.scroller);
        startApp(c.display);
        show(ScreenType::HelpScreen);
        auto* scroller = dynamic_cast<Scrollable*>(current()->getControl(c.scroller));
        ASSERT_NE(scroller, nullptr);
        ASSERT_GT(scroller->getMaxVPosition(), 0);
        EXPECT_EQ(scroller->getVisibleBand() % kLine, 0);
        EXPECT_EQ(scroller->getControl()->getHeight() % kLine, 0);
        // The first row of the band is the empty top of a line, never the
        // foot of the line above peeking in.
        const int bandTop = 26 + scroller->getY() + scroller->getUpArrow()->getHeight();
        auto inkAtBandTop = [&] {
            int lit = 0;
            const Control* text = scroller->getControl();
            for (int x = text->getX(); x < text->getX() + text->getWidth(); ++x)
                lit += (harness->screenPixel(x, bandTop) & 0xFFFFFF) != 0;
            return lit;
        };
        EXPECT_EQ(inkAtBandTop(), 0);
        int presses = 0;
        while (scroller->getVPosition() < scroller->getMaxVPosition() && presses++ < 100) {
            harness->windows().keyPress(plat::vk::Down);
            pump->runUntilIdle();
            EXPECT_EQ(scroller->getVPosition() % kLine, 0);
            EXPECT_EQ(inkAtBandTop(), 0) << scroller->getVPosition();
        }
        EXPECT_EQ(scroller->getVPosition(), scroller->getMaxVPosition());
        // The last line ends at the foot of the band.
        EXPECT_EQ(scroller->getControl()->getY() + scroller->getControl()->getHeight(),
                  scroller->getY() + scroller->getUpArrow()->getHeight() + scroller->getVisibleBand());
    }
}

// Whole screens against committed pictures, at a fixed virtual time once the
// demo guide is in (scripts/update-goldens writes the pictures).
class ScreenGolden : public ScreenDrawing {
protected:
    static constexpr std::int64_t kShownAt = 1'800'003'600; // an hour into the demo day

    void expectGolden(const std::string& name)
    {
        pump->clock().setEpoch(kShownAt);
        Events::postEvent(KivoEvent::Render);
        pump->runUntilIdle();
        const auto outcome = harness::Golden::check(harness->windows().screen(), name);
        EXPECT_TRUE(outcome.ok) << outcome.message;
    }
};

TEST_F(ScreenGolden, PurchaseScreenInEverySize)
{
    for (plat::Size size : {plat::Size{240, 320}, plat::Size{240, 240}, plat::Size{320, 240}, plat::Size{320, 320}}) {
        const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(tag);
        startApp(size);
        openPurchase();
        ASSERT_NE(dynamic_cast<PremiumPurchaseScreen*>(current()), nullptr);
        expectGolden("purchase_" + tag);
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
            if (t.type == ScreenType::HelpScreen) {
                for (int i = 0; i < 3; ++i)
                    harness->windows().keyPress(plat::vk::Down);
                pump->runUntilIdle();
                shot(tag + "-help-scrolled");
                for (int i = 0; i < 60; ++i)
                    harness->windows().keyPress(plat::vk::Down);
                pump->runUntilIdle();
                shot(tag + "-help-end");
            }
        }
        openPurchase();
        shot(tag + "-purchase");
        harness->windows().keyPress(plat::vk::Left);
        pump->runUntilIdle();
        shot(tag + "-purchase-preview");
        harness->windows().keyPress(plat::vk::Right);
        pump->runUntilIdle();
        PremiumPurchaseScreen::handleSubscribe(dynamic_cast<PremiumPurchaseScreen*>(current()));
        waitFor([&] { return dynamic_cast<PremiumPurchaseConfirmScreen*>(current()) != nullptr; });
        pump->runUntilIdle();
        shot(tag + "-confirm");
        show(ScreenType::PremiumContentSubScreen);
        waitFor([&] {
            auto* s = dynamic_cast<PremiumContentSubScreen*>(current());
            return s && s->getRequestStatus() == PremiumContentSubScreen::Answered;
        });
        pump->runUntilIdle();
        shot(tag + "-subscribed");

        KivoTalk::SimpleResponseType answer = testservice::emptyAnswer(testservice::RequestKind::EnumSubscriptions);
        answer.enumSubscriptions->subscriptions.emplace();
        for (int i = 0; i < 8; ++i) {
            auto element = std::make_unique<KivoTalk::SubscriptionType>();
            element->package = "Package " + std::to_string(i);
            KivoTalk::Object::arrayAddDataObject(answer.enumSubscriptions->subscriptions, std::move(element));
        }
        service->setAnswer(testservice::RequestKind::EnumSubscriptions, answer);
        show(ScreenType::MainMenuScreen);
        show(ScreenType::PremiumContentSubScreen);
        waitFor([&] {
            auto* s = dynamic_cast<PremiumContentSubScreen*>(current());
            return s && s->getRequestStatus() == PremiumContentSubScreen::Answered;
        });
        pump->runUntilIdle();
        shot(tag + "-subs8");
        guide.install(*service);
    }
}

} // namespace
