#include "Core/App.h"
#include "Framework/base/Utils.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideChannel.h"
#include "Framework/overlay/ActivityZone.h"
#include "Player/Player.h"
#include "Player/PlayerHost.h"
#include "Player/PlayerWatchdogs.h"
#include "Screens/StreamingScreen.h"
#include "Screens/StreamingScreenLayout.h"
#include "platform/media/GstMediaEngine.h"
#include "testing/harness/HeadlessApp.h"
#include "testing/streams/StreamServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Where the user came from; the streaming screen goes back to it.
class BlankScreen final : public Screen {
public:
    BlankScreen() : Screen("BlankScreen") {}
    Layout* createLayout(OrientationType) override { return new Layout(240, 268); }
};

// The application with the real streaming screen, the real media engine and
// the player's own watchdogs, against the local stream server. The user
// chose a channel in the guide (a blank stand-in screen) and watches it.
class PlaybackScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = teststreams::StreamServer::launch(
            plat::GstMediaEngine::missingElements({"rtspsrc", "rtph263depay", "rtpmp4gdepay", "avdec_h263", "avdec_aac"}),
            skipReason);
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        plat::MediaEngine::setFactory(nullptr);
        app = std::make_unique<harness::HeadlessApp>(plat::Size{240, 320});
        app->setScreenMaker([](ScreenType t) -> Screen* {
            if (t == ScreenType::StreamingScreen)
                return new StreamingScreen;
            return new BlankScreen;
        });
        ASSERT_TRUE(app->start());
        app->switchTo(ScreenType::GuideScreen);
        app->run();
    }
    void TearDown() override { app.reset(); }

    // The guide's choice of `url`, then the streaming screen.
    void tune(const std::string& name, const std::string& url, bool audioOnly)
    {
        entry.id = 16;
        entry.number = 16;
        entry.name = name;
        entry.url = url;
        entry.audioOnly = audioOnly;
        Guide::setCurrentChannel(&entry, false);
        app->switchTo(ScreenType::StreamingScreen);
        app->run();
        ASSERT_NE(streamingScreen(), nullptr);
        ASSERT_NE(Player::host(), nullptr);
        ASSERT_EQ(Player::host()->currentUrl.rfind(url + "-240?vid=", 0), 0u) << Player::host()->currentUrl;
        tunedAt = app->pump().clock().tickMs();
    }

    StreamingScreen* streamingScreen() { return dynamic_cast<StreamingScreen*>(app->app().getCurrentScreen()); }
    ActivityZone* zone()
    {
        StreamingScreen* screen = streamingScreen();
        auto* layout = screen ? dynamic_cast<StreamingScreenLayout*>(
                                    screen->getOrientationLayout(OrientationType::Portrait))
                              : nullptr;
        return layout ? layout->getActivityZone() : nullptr;
    }
    std::uint32_t virtualSinceTune() { return app->pump().clock().tickMs() - tunedAt; }

    // Real time for the engine's threads while the virtual clock moves 25 ms
    // per slice of up to 20 ms, so the watchdogs tick as the stream arrives
    // (slower than real time, never faster). False when `done` did not come
    // within `realBudget`.
    bool playUntil(const std::function<bool()>& done, std::chrono::milliseconds realBudget)
    {
        const auto start = Clock::now();
        while (Clock::now() - start < realBudget) {
            if (app->pump().runUntil(done, 0, 20ms))
                return true;
            app->pump().advance(25);
            if (done())
                return true;
        }
        return false;
    }

    static inline std::unique_ptr<teststreams::StreamServer> server;
    static inline std::string skipReason;

    std::unique_ptr<harness::HeadlessApp> app;
    GuideChannel entry;
    std::uint32_t tunedAt = 0;
};

TEST_F(PlaybackScenario, AnAudioOnlyChannelFinishesBufferingAndTheCountStops)
{
    tune("Radio Pop", server->audioChannelUrl(1), true);
    const std::string playing = Player::host()->currentUrl;

    ASSERT_TRUE(playUntil(
        [&] { return PlayerWatchdogs::playedThrough() && PlayerWatchdogs::phase() == PlaybackPhase::Idle; }, 15s))
        << "phase " << static_cast<int>(PlayerWatchdogs::phase()) << ", count " << PlayerWatchdogs::connectCount();
    EXPECT_LT(virtualSinceTune(), 30u * 1000u);
    EXPECT_EQ(Player::getProgress(), 100);
    EXPECT_EQ(PlayerWatchdogs::connectCount(), 0);
    ASSERT_NE(zone(), nullptr);
    EXPECT_EQ(zone()->getProgress(), 100);
    EXPECT_FALSE(zone()->getProgressActive());

    // Long past the connect time-out: no more progress polling, no alert, no
    // re-tune, and no wait cursor over the picture an audio channel lacks.
    app->pump().advance(40 * 1000);
    EXPECT_FALSE(PlayerWatchdogs::armed(&PlayerWatchdogs::progressCheck));
    EXPECT_EQ(PlayerWatchdogs::phase(), PlaybackPhase::Idle);
    EXPECT_EQ(zone()->getProgress(), 100);
    EXPECT_TRUE(app->boxes().records().empty());
    EXPECT_EQ(Player::host()->currentUrl, playing);
    EXPECT_FALSE(Player::host()->waitCursorShown);
    EXPECT_NE(streamingScreen(), nullptr);
}

TEST_F(PlaybackScenario, AClosedPortEndsTheTuneAtOnceWithTheUnavailableAlert)
{
    const std::uint16_t port = teststreams::StreamServer::closedPort();
    ASSERT_NE(port, 0);
    app->boxes().answer(plat::MessageBoxResult::Ok, 500); // the user reads it a moment
    tune("News 24", "rtsp://127.0.0.1:" + std::to_string(port) + "/ch3", false);

    ASSERT_TRUE(playUntil([&] { return !app->boxes().records().empty(); }, 10s))
        << "count " << PlayerWatchdogs::connectCount();
    // The alert came from the engine's error, long before the connect count could end.
    EXPECT_LT(virtualSinceTune(), 10u * 1000u);
    EXPECT_LT(PlayerWatchdogs::connectCount(), 10);
    const auto& box = app->boxes().records().front();
    EXPECT_EQ(box.text, "This channel is currently unavailable (7000)");
    EXPECT_EQ(box.title, "DravikTV");
    EXPECT_EQ(box.icon, plat::MessageBoxIcon::Error);

    // Back to where the user came from; nothing plays or alerts again.
    playUntil([] { return false; }, 500ms);
    app->pump().advance(40 * 1000);
    app->run();
    EXPECT_EQ(streamingScreen(), nullptr);
    EXPECT_EQ(app->boxes().records().size(), 1u);
    EXPECT_EQ(Player::host()->currentUrl, "");
    EXPECT_FALSE(PlayerWatchdogs::armed(&PlayerWatchdogs::progressCheck));
}

} // namespace
