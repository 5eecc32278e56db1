/*
 * Runs the display functions of Utils against a headless window system, where the fake display of
 * the other tests is not involved. With a null display set, Utils turns to the window layer for
 * size, rotation and foreground window. Each test starts a window system through the fixture,
 * calls Utils, and checks either its answer or the state of the display it was meant to change.
 */
#include "Framework/base/Utils.h"

#include "platform/device/DeviceProfile.h"
#include "platform/window/WindowSystem.h"
#include "testing/rig/HeadlessRig.h"

#include <gtest/gtest.h>

#include <memory>

using namespace plat;

namespace {

// Utils over the window layer's own display and foreground model.
class UtilsWindowDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Utils::setDisplay(nullptr);
        Utils::cleanUp();
    }
    void TearDown() override
    {
        rig.stop();
        Utils::setOrientation(OrientationType::NoOrientation);
        Utils::cleanUp();
    }
    // A new window system on a display of `size`; Utils itself is left as it is.
    void start(Size size, unsigned rotations)
    {
        // Cleared first, so that a failed start leaves a null pointer and not one to the previous
        // window system.
        windows = nullptr;
        ASSERT_TRUE(rig.start({.display = {size, rotations}, .background = 0})) << rig.error();
        windows = &rig.windows();
        Utils::setDisplay(nullptr); // forget what was asked of the last display
    }

    rig::HeadlessRig rig;
    WindowSystem* windows = nullptr;
};

TEST_F(UtilsWindowDisplayTest, SupportFollowsTheDisplay)
{
    // By270 makes the portrait screen Rotatable; By90 alone does not. A landscape screen needs no
    // rotation, and a square one gains nothing from By270.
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
    // A quarter turn swaps the sides, so 240x320 now reads 320x240.
    EXPECT_EQ(windows->display().size(), (Size{320, 240}));
    // Tells Utils about the turned screen, so that asking for Portrait leads to a turn back to no
    // rotation.
    Utils::setOrientation(OrientationType::Landscape);
    ASSERT_TRUE(Utils::rotateScreen(OrientationType::Portrait));
    EXPECT_EQ(windows->display().rotation(), rotation::None);
    // A plain number is a rotation value, not an OrientationType, and it is checked against the
    // By90 and By270 given to start().
    EXPECT_FALSE(Utils::rotateScreen(2ul)); // 180 degrees is not offered here
}

TEST_F(UtilsWindowDisplayTest, VisibilityFollowsTheForegroundModel)
{
    start({240, 320}, rotation::By270);
    EXPECT_TRUE(Utils::isAppVisible()); // our main window in front
    // The foreign window covers the whole screen and hides the app; the smaller one below does
    // not. Clearing the model puts the main window in front again.
    windows->setForeground({Rect{0, 0, 240, 320}, "Calendar"});
    EXPECT_FALSE(Utils::isAppVisible());
    windows->setForeground({Rect{20, 100, 220, 200}, "Volume"});
    EXPECT_TRUE(Utils::isAppVisible());
    windows->clearForeground();
    EXPECT_TRUE(Utils::isAppVisible());
}

} // namespace
