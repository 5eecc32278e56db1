#include "Framework/base/Utils.h"

#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/device/DeviceProfile.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>

using namespace plat;

namespace {

// Utils over the window layer's own display and foreground model.
class UtilsWindowDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EventLoop::instance().reset();
        pump = std::make_unique<HeadlessPump>();
        Utils::setDisplay(nullptr);
        Utils::cleanUp();
    }
    void TearDown() override
    {
        windows.reset();
        pump.reset();
        EventLoop::instance().reset();
        DeviceProfile::uninstall();
        Utils::setOrientation(OrientationType::NoOrientation);
        Utils::cleanUp();
    }
    void start(Size size, unsigned rotations)
    {
        windows.reset();
        windows = std::make_unique<WindowSystem>(std::make_unique<HeadlessBackend>(),
                                                 DisplayConfig{size, rotations});
        ASSERT_TRUE(windows->open());
        windows->registerClass({"DravikTV", 0});
        WindowSpec spec;
        spec.kind = WindowKind::Main;
        spec.className = "DravikTV";
        spec.title = "DravikTV";
        ASSERT_NE(windows->createWindow(std::move(spec)), 0u);
        Utils::setDisplay(nullptr); // forget what was asked of the last display
    }

    std::unique_ptr<HeadlessPump> pump;
    std::unique_ptr<WindowSystem> windows;
};

TEST_F(UtilsWindowDisplayTest, SupportFollowsTheDisplay)
{
    const struct {
        Size size;
        unsigned rotations;
        FullscreenSupport expected;
    } cases[] = {
        {{240, 320}, rotation::By90 | rotation::By180 | rotation::By270, FullscreenSupport::Rotatable},
        {{240, 320}, rotation::By90, FullscreenSupport::None},
        {{320, 240}, rotation::None, FullscreenSupport::Landscape},
        {{320, 320}, rotation::By270, FullscreenSupport::None},
    };
    for (const auto& c : cases) {
        start(c.size, c.rotations);
        EXPECT_EQ(Utils::getFullscreenSupport(), c.expected) << c.size.width << "x" << c.size.height;
    }
}

TEST_F(UtilsWindowDisplayTest, RotationReachesTheDisplay)
{
    start({240, 320}, rotation::By90 | rotation::By270);
    DeviceProfile p;
    p.set(DeviceProfile::kOem, "VOGU100");
    DeviceProfile::install(p);
    Utils::setOrientation(OrientationType::Portrait);
    ASSERT_TRUE(Utils::rotateToFullscreen());
    EXPECT_EQ(windows->display().rotation(), rotation::By270);
    EXPECT_EQ(windows->display().size(), (Size{320, 240}));
    Utils::setOrientation(OrientationType::Landscape);
    ASSERT_TRUE(Utils::rotateScreen(OrientationType::Portrait));
    EXPECT_EQ(windows->display().rotation(), rotation::None);
    EXPECT_FALSE(Utils::rotateScreen(2ul)); // 180 degrees is not offered here
}

TEST_F(UtilsWindowDisplayTest, VisibilityFollowsTheForegroundModel)
{
    start({240, 320}, rotation::By270);
    EXPECT_TRUE(Utils::isAppVisible()); // our main window in front
    windows->setForeground({Rect{0, 0, 240, 320}, "Calendar"});
    EXPECT_FALSE(Utils::isAppVisible());
    windows->setForeground({Rect{20, 100, 220, 200}, "Volume"});
    EXPECT_TRUE(Utils::isAppVisible());
    windows->clearForeground();
    EXPECT_TRUE(Utils::isAppVisible());
}

} // namespace
