#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/base/SystemTime.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideLineup.h"
#include "Framework/guide/GuideView.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/Scrollable.h"
#include "Framework/ui/TextBox.h"
#include "Screens/PremiumContentSubScreen.h"
#include "Screens/PremiumPurchaseConfirmScreen.h"
#include "Screens/PremiumPurchaseScreen.h"
#include "platform/core/Clock.h"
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
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using testservice::DemoGuide;

// The real screens of a logged-in application over the demo operator, on
// each size of display.
class ScreenDrawing : public ::testing::Test {
protected:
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
        harness->useService(service->hostValue(), "user-4711");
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

// The guide screen of each display over the top lineup (folders News,
// Sports, Movies, Music, then the channels): its view's name and the places
// of its rows, time labels and description box in the view (the task bar
// above the client area is 26 rows); whether a programme's two-line
// description is more than the box holds.
struct GuideGeometry {
    plat::Size display;
    const char* view;
    int rowX, rowY, programWidth, headerY, descriptionY, descriptionHeight;
    bool twoLinesScroll;
};
constexpr int kTaskBar = 26, kRowHeight = 26, kHeaderHeight = 8, kDescriptionLine = 16;
constexpr GuideGeometry kGuides[] = {
    {{240, 320}, "guideViewPortrait", 57, 101, 172, 98, 28, 48, false},
    {{240, 240}, "GuideViewSquare240", 59, 77, 168, 69, 16, 32, false},
    {{320, 240}, "guideViewLandscape", 59, 72, 252, 67, 17, 28, true},
    {{320, 320}, "guideViewSquare320", 59, 108, 252, 99, 27, 47, false},
};

bool isInk(std::uint32_t pixel) // black text on the light header strip
{
    return (pixel & 0xFF) < 0x50 && ((pixel >> 8) & 0xFF) < 0x50 && ((pixel >> 16) & 0xFF) < 0x50;
}
bool isLit(std::uint32_t pixel) // white text on the dark description panel
{
    return (pixel & 0xFF) > 0x90 || ((pixel >> 8) & 0xFF) > 0x90 || ((pixel >> 16) & 0xFF) > 0x90;
}

class GuideDrawing : public ScreenDrawing {
protected:
    static constexpr std::int64_t kShownAt = 1'800'003'600; // an hour into the demo day

    // The guide's clock and its local time (UTC here) from the virtual clock,
    // as the application sets them.
    void SetUp() override
    {
        ScreenDrawing::SetUp();
        Utils::setEpoch([] { return plat::Clock::current().epochSeconds(); });
        Utils::setSystime([](std::int64_t seconds, SystemTime& out) {
            const std::time_t t = static_cast<std::time_t>(seconds);
            std::tm utc{};
            gmtime_r(&t, &utc);
            out.hour = utc.tm_hour;
            out.minute = utc.tm_min;
        });
    }
    void TearDown() override
    {
        ScreenDrawing::TearDown();
        Utils::setEpoch(nullptr);
        Utils::setSystime(nullptr);
    }
    void showGuide()
    {
        pump->clock().setEpoch(kShownAt);
        show(ScreenType::GuideScreen);
    }
    // A fresh application on the display of `g`, showing the guide.
    GuideView* guideOn(const GuideGeometry& g)
    {
        startApp(g.display);
        showGuide();
        return dynamic_cast<GuideView*>(current()->getControl(g.view));
    }
    void pressKey(int key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            harness->windows().keyPress(key);
        pump->runUntilIdle();
    }
    // The description box's pixels of the screen, row by row.
    std::vector<std::uint32_t> descriptionPixels(const GuideGeometry& g)
    {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < g.descriptionHeight; ++y)
            for (int x = 0; x < g.display.width; ++x)
                out.push_back(harness->screenPixel(x, kTaskBar + g.descriptionY + y));
        return out;
    }
    // Rows of the description box below `from` with text in them.
    static int litRowsFrom(const GuideGeometry& g, const std::vector<std::uint32_t>& box, int from)
    {
        int rows = 0;
        for (int y = from; y < g.descriptionHeight; ++y) {
            bool lit = false;
            for (int x = 0; x < g.display.width; ++x)
                lit = lit || isLit(box[static_cast<std::size_t>(y * g.display.width + x)]);
            rows += lit;
        }
        return rows;
    }
};

TEST_F(GuideDrawing, TheHighlightedFirstRowShowsWholeBelowTheTimeLabelsWhichFitTheirStrip)
{
    for (const GuideGeometry& g : kGuides) {
        SCOPED_TRACE(g.view);
        auto* view = guideOn(g);
        ASSERT_NE(view, nullptr);
        const int x = g.rowX + g.programWidth / 2; // right of the names, left of the bezel
        auto cellColumn = [&](int row) {
            std::vector<std::uint32_t> column;
            for (int k = 0; k < kRowHeight; ++k)
                column.push_back(harness->screenPixel(x, kTaskBar + g.rowY + row * kRowHeight + k));
            return column;
        };
        pressKey(plat::vk::Down);
        const std::vector<std::uint32_t> second = cellColumn(1);
        pressKey(plat::vk::Up);
        const std::vector<std::uint32_t> first = cellColumn(0);
        ASSERT_NE(first, cellColumn(1)) << "the highlight is on the first row";
        // Where the labels' box overlaps the row the strip is drawn over it;
        // below, the highlighted cell is as it is on any other row.
        for (int k = std::max(0, g.headerY + kHeaderHeight - g.rowY); k < kRowHeight; ++k)
            EXPECT_EQ(first[static_cast<std::size_t>(k)], second[static_cast<std::size_t>(k)]) << "cell row " << k;

        // The labels' ink keeps off the edge rows of their box, where its clip would cut it.
        std::vector<int> inkRows(kHeaderHeight, 0);
        for (int y = 0; y < kHeaderHeight; ++y)
            for (int px = g.rowX + 10; px < g.rowX + g.programWidth - 20; ++px) // clear of the right frame
                inkRows[static_cast<std::size_t>(y)] += isInk(harness->screenPixel(px, kTaskBar + g.headerY + y));
        EXPECT_EQ(inkRows.front(), 0);
        EXPECT_EQ(inkRows.back(), 0);
        EXPECT_GT(std::accumulate(inkRows.begin(), inkRows.end(), 0), 20);
    }
}

TEST_F(GuideDrawing, TheDescriptionShowsWholeLinesOnlyAndAFolderItsName)
{
    for (const GuideGeometry& g : kGuides) {
        SCOPED_TRACE(g.view);
        auto* view = guideOn(g);
        ASSERT_NE(view, nullptr);
        const int band = g.descriptionHeight / kDescriptionLine * kDescriptionLine;

        // The highlighted folder News: no answer describes a folder.
        EXPECT_EQ(view->getDescription(), "News");
        const std::vector<std::uint32_t> folder = descriptionPixels(g);
        EXPECT_GT(litRowsFrom(g, folder, 0), 0);
        EXPECT_EQ(litRowsFrom(g, folder, kDescriptionLine), 0) << "one line";

        // The channel Dravik One, its first programme described in several lines.
        pressKey(plat::vk::Down, 4);
        ASSERT_TRUE(waitFor([&] {
            const std::string text = view->getDescription();
            return text.rfind("Dravik One", 0) != 0 && text.find("loading...") == std::string::npos &&
                   text.find('\n') != std::string::npos;
        })) << view->getDescription();
        pump->runUntilIdle();
        // Over three seconds of its marquee the box shows whole lines only,
        // in the band of whole lines it holds, and moves a line at a time.
        std::vector<std::uint32_t> last = descriptionPixels(g);
        int changes = 0;
        for (int t = 0; t < 3000; t += 100) {
            pump->advance(100);
            pump->runUntilIdle();
            const std::vector<std::uint32_t> now = descriptionPixels(g);
            EXPECT_EQ(litRowsFrom(g, now, band), 0) << "at " << t << " ms";
            changes += now != last;
            last = now;
        }
        EXPECT_LE(changes, 3); // a line per 1400 ms
        if (g.twoLinesScroll && view->getDescription().find('\n') != std::string::npos) {
            EXPECT_GE(changes, 1) << "the text is longer than the box";
        }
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
