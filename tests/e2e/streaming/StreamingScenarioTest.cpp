/*
 * Drives the real streaming and settings screens through key presses and posted events, with a
 * fake media engine in place of playback. Tests tune to a made-up channel, then compare the
 * screen's own full-screen state with that of the simulated display. One follows a stored choice
 * across a restart, the other checks what shutting down restores.
 */
#include "Core/App.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/guide/ChannelInfo.h"
#include "Player/Player.h"
#include "Player/PlayerHost.h"
#include "Screens/SettingsScreen.h"
#include "Screens/StreamingScreen.h"
#include "platform/core/KeyState.h"
#include "platform/media/FakeMediaEngine.h"
#include "platform/window/WindowSystem.h"
#include "testing/harness/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The application with the streaming and settings screens on a portrait
// display and the fake media engine.
class StreamingScenario : public ::testing::Test {
protected:
    // The factory is set before the application exists, so an engine created at any later point is
    // a fake one.
    void SetUp() override
    {
        plat::MediaEngine::setFactory([]() -> std::unique_ptr<plat::MediaEngine> {
            return std::make_unique<plat::FakeMediaEngine>();
        });
        app = std::make_unique<harness::HeadlessApp>(plat::Size{240, 320});
        app->setScreenMaker([](ScreenType t) -> Screen* {
            switch (t) {
            case ScreenType::StreamingScreen:
                return new StreamingScreen;
            case ScreenType::SettingsScreen:
                return new SettingsScreen;
            default:
                return nullptr;
            }
        });
        ASSERT_TRUE(app->start());
    }
    void TearDown() override
    {
        // Destroys the application before its engine factory is taken away.
        app.reset();
        plat::MediaEngine::setFactory(nullptr);
    }

    // Returned as a raw pointer because the streaming screen takes ownership of it.
    static ChannelInfo* channelSeven()
    {
        auto* channel = new ChannelInfo;
        channel->name = "Channel Seven";
        channel->number = 7;
        channel->url = "rtsp://127.0.0.1/ch7";
        return channel;
    }
    // Hands over a new record per call and runs pending work before looking. The result is null if
    // another screen is current.
    StreamingScreen* tune()
    {
        app->switchTo(ScreenType::StreamingScreen, reinterpret_cast<long>(channelSeven()));
        app->run();
        return dynamic_cast<StreamingScreen*>(app->app().getCurrentScreen());
    }
    // Sends both halves of the key press, then moves the clock and runs what they caused.
    void press(int key)
    {
        app->windows().keyDown(key);
        app->windows().keyUp(key);
        app->pump().advance(60);
        app->run();
    }

    std::unique_ptr<harness::HeadlessApp> app;
};

TEST_F(StreamingScenario, AFullScreenChoiceMadeInTheSettingsTakesEffectAfterARestart)
{
    app->switchTo(ScreenType::SettingsScreen);
    auto* settings = dynamic_cast<SettingsScreen*>(app->app().getCurrentScreen());
    ASSERT_NE(settings, nullptr);
    // Select acts on the focused option, so the focus has to be right before the key is sent.
    ASSERT_EQ(settings->focusedOption, 0); // the full-screen box
    press(plat::vk::Select);
    press(plat::vk::F1); // "Done"
    ASSERT_EQ(app->boxes().records().size(), 1u);
    EXPECT_EQ(app->boxes().records()[0].text,
              "Changes to the full screen mode setting will take effect after you restart the application");
    EXPECT_EQ(app->stored("FullScreenModeByDefault"), "1"); // nothing is lost if this run ends badly

    StreamingScreen* screen = tune();
    ASSERT_NE(screen, nullptr);
    // The choice is already stored as "1", yet the running application keeps its old mode.
    EXPECT_FALSE(screen->isFullscreen());
    EXPECT_FALSE(app->windows().display().fullScreen());

    app->restart();
    ASSERT_TRUE(app->start());
    // The earlier pointer belongs to the run before the restart, so the screen is fetched anew.
    screen = tune();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isFullscreen());
    EXPECT_TRUE(app->windows().display().fullScreen());
}

TEST_F(StreamingScenario, ShutDownInFullScreenGivesTheTaskBarAndRotationBack)
{
    StreamingScreen* screen = tune();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(Player::host(), nullptr);
    // A search anchored at position 0 is a prefix test: the channel's "ch7" has become
    // "ch7-240?vid=", and whatever follows is left open.
    EXPECT_EQ(Player::host()->currentUrl.rfind("rtsp://127.0.0.1/ch7-240?vid=", 0), 0u);

    // Posting queues the event; the run below delivers it.
    Events::postEvent(KivoEvent::FullScreen);
    app->run();
    ASSERT_TRUE(screen->isFullscreen());
    EXPECT_TRUE(app->windows().display().fullScreen());
    EXPECT_NE(app->windows().display().rotation(), 0u);

    // Shuts down while still in full screen. The harness stays alive, so the display can be
    // examined afterwards.
    EXPECT_TRUE(app->app().shutDown());
    EXPECT_FALSE(app->windows().display().fullScreen());
    EXPECT_EQ(app->windows().display().rotation(), 0u);
    EXPECT_FALSE(Utils::isFullscreen());
}

} // namespace
