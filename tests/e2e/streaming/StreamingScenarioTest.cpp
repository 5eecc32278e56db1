#include "Core/App.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/guide/ChannelInfo.h"
#include "Player/Player.h"
#include "Player/PlayerHost.h"
#include "Screens/StreamingScreen.h"
#include "platform/media/FakeMediaEngine.h"
#include "platform/window/WindowSystem.h"
#include "testing/harness/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The application with the streaming screen on a portrait display and the
// fake media engine.
class StreamingScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::MediaEngine::setFactory([]() -> std::unique_ptr<plat::MediaEngine> {
            return std::make_unique<plat::FakeMediaEngine>();
        });
        app = std::make_unique<harness::HeadlessApp>(plat::Size{240, 320});
        app->setScreenMaker([](ScreenType t) -> Screen* {
            return t == ScreenType::StreamingScreen ? new StreamingScreen : nullptr;
        });
        ASSERT_TRUE(app->start());
    }
    void TearDown() override
    {
        app.reset();
        plat::MediaEngine::setFactory(nullptr);
    }

    std::unique_ptr<harness::HeadlessApp> app;
};

TEST_F(StreamingScenario, ShutDownInFullScreenGivesTheTaskBarAndRotationBack)
{
    auto* channel = new ChannelInfo;
    channel->name = "Channel Seven";
    channel->number = 7;
    channel->url = "rtsp://127.0.0.1/ch7";
    app->switchTo(ScreenType::StreamingScreen, reinterpret_cast<long>(channel));
    app->run();
    auto* screen = dynamic_cast<StreamingScreen*>(app->app().getCurrentScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(Player::host(), nullptr);
    EXPECT_EQ(Player::host()->currentUrl.rfind("rtsp://127.0.0.1/ch7-240?vid=", 0), 0u);

    Events::postEvent(KivoEvent::FullScreen);
    app->run();
    ASSERT_TRUE(screen->isFullscreen());
    EXPECT_TRUE(app->windows().display().fullScreen());
    EXPECT_NE(app->windows().display().rotation(), 0u);

    EXPECT_TRUE(app->app().shutDown());
    EXPECT_FALSE(app->windows().display().fullScreen());
    EXPECT_EQ(app->windows().display().rotation(), 0u);
    EXPECT_FALSE(Utils::isFullscreen());
}

} // namespace
