/*
 * Drives the screen, visibility and device name functions of Utils through a fake display that
 * answers from plain fields and records the rotations asked of it. Utils holds the display
 * pointer, the current orientation and cached answers as global state, so the fixture sets and
 * clears these around each test. Installing the display again drops the cached fullscreen answer,
 * and cleanUp() drops the cached device name.
 */
#include "Framework/base/Utils.h"

#include "platform/device/DeviceProfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Turning only records the value: width and height stay as set, so a test that needs another shape
// changes them itself.
class FakeDisplay final : public UtilsDisplay {
public:
    int width = 240;
    int height = 320;
    std::optional<unsigned> rotations;
    std::optional<Window> front;
    std::vector<unsigned> rotatedTo;

    int screenWidth() override { return width; }
    int screenHeight() override { return height; }
    std::optional<unsigned> supportedRotations() override { return rotations; }
    bool setRotation(unsigned value) override
    {
        rotatedTo.push_back(value);
        return true;
    }
    std::optional<Window> foregroundWindow() override { return front; }
};

class UtilsDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Utils::setDisplay(&display);
        Utils::cleanUp(); // forget the device name of an earlier test
    }
    void TearDown() override
    {
        // The fake is a member of the fixture and dies with it, so Utils must let go of the
        // pointer here. The orientation is reset too, or the next test would start with it.
        Utils::setDisplay(nullptr);
        Utils::setOrientation(OrientationType::NoOrientation);
        plat::DeviceProfile::uninstall();
        Utils::cleanUp();
    }
    void device(const char* oem)
    {
        plat::DeviceProfile p;
        p.set(plat::DeviceProfile::kOem, oem);
        plat::DeviceProfile::install(p);
        // The name is cached, so it has to be forgotten after the new profile is installed. The
        // display set in SetUp stays in use.
        Utils::cleanUp();
    }
    FakeDisplay display;
};

TEST_F(UtilsDisplayTest, FullscreenSupportFollowsShapeAndRotations)
{
    // Value 4 decides for a portrait screen: 240x320 with 1 | 2 | 4 is Rotatable, with 1 | 2 it is
    // None. A 320x240 screen is Landscape even without 4, but a failed query gives None for it as
    // well. Square screens give None whatever they offer.
    const struct {
        int w, h;
        std::optional<unsigned> rotations;
        FullscreenSupport expected;
    } cases[] = {
        {240, 320, 1u | 2u | 4u, FullscreenSupport::Rotatable},
        {240, 320, 1u | 2u, FullscreenSupport::None},
        {240, 320, std::nullopt, FullscreenSupport::None},
        {320, 240, 1u, FullscreenSupport::Landscape},
        {320, 240, 4u, FullscreenSupport::Rotatable},
        {320, 240, std::nullopt, FullscreenSupport::None}, // the query failed
        {240, 240, 4u, FullscreenSupport::None},
        {320, 320, 4u, FullscreenSupport::None},
    };
    for (const auto& c : cases) {
        display.width = c.w;
        display.height = c.h;
        display.rotations = c.rotations;
        Utils::setDisplay(&display); // forgets the cached answer
        EXPECT_EQ(Utils::getFullscreenSupport(), c.expected) << c.w << "x" << c.h;
        EXPECT_EQ(Utils::doesFullscreen(), c.expected != FullscreenSupport::None);
    }
    // Cached: a change of the display is not seen until asked afresh.
    display.rotations = 4u;
    EXPECT_EQ(Utils::getFullscreenSupport(), FullscreenSupport::None);
}

TEST_F(UtilsDisplayTest, RotateToFullscreenTurnsTheWayTheDeviceNeeds)
{
    display.rotations = 1u | 2u | 4u;
    device("VOGU100");
    EXPECT_TRUE(Utils::rotateToFullscreen());
    device("TITA100");
    EXPECT_TRUE(Utils::rotateToFullscreen());
    // Both calls turn, because the fake still reports 240x320 after the first. VOGU100 asks for 4
    // and TITA100 for 1.
    EXPECT_EQ(display.rotatedTo, (std::vector<unsigned>{4, 1}));

    // Cleared so that the last check covers only the landscape and square screens: the first
    // succeeds without turning, the second fails without trying.
    display.rotatedTo.clear();
    display.width = 320;
    display.height = 240;
    Utils::setDisplay(&display);
    EXPECT_TRUE(Utils::rotateToFullscreen()); // already landscape
    display.width = 240;
    display.height = 240;
    Utils::setDisplay(&display);
    EXPECT_FALSE(Utils::rotateToFullscreen());
    EXPECT_TRUE(display.rotatedTo.empty());
}

// No rotations are set on the fake here, so rotateScreen turns without needing the list of
// supported ones. Landscape asks for 4 and Portrait for 0.
TEST_F(UtilsDisplayTest, RotateScreenTakesOnlyPortraitAndLandscape)
{
    Utils::setOrientation(OrientationType::Portrait);
    EXPECT_FALSE(Utils::rotateScreen(OrientationType::Square));
    EXPECT_FALSE(Utils::rotateScreen(OrientationType::Square320));
    EXPECT_TRUE(Utils::rotateScreen(OrientationType::Portrait)); // already there
    EXPECT_TRUE(display.rotatedTo.empty());
    EXPECT_TRUE(Utils::rotateScreen(OrientationType::Landscape));
    // Set by hand so that the next Portrait request is a real change and not the "already there"
    // case above.
    Utils::setOrientation(OrientationType::Landscape);
    EXPECT_TRUE(Utils::rotateScreen(OrientationType::Portrait));
    EXPECT_EQ(display.rotatedTo, (std::vector<unsigned>{4, 0}));
}

TEST_F(UtilsDisplayTest, AppIsVisibleUnlessAScreenSizedWindowOfAnotherTitleIsInFront)
{
    using W = UtilsDisplay::Window;
    // The numbers are left, top, right and bottom on a 240x320 screen. A foreign window hides the
    // app once its right edge reaches 240, even if it ends at 100 from the top; the dialog ending
    // at 220 and 200 does not. Titles are compared with case, so "draviktv" counts as another app.
    const struct {
        const char* label;
        std::optional<W> front;
        bool visible;
    } cases[] = {
        {"nothing in front", std::nullopt, true},
        {"all-zero rect", W{0, 0, 0, 0, "Other"}, true},
        {"our window", W{0, 0, 240, 320, "DravikTV"}, true},
        {"another app", W{0, 0, 240, 320, "Calendar"}, false},
        {"another app landscape", W{0, 0, 320, 240, "Calendar"}, false},
        {"reaches the right edge only", W{0, 26, 240, 100, "Volume"}, false},
        {"small dialog", W{20, 100, 220, 200, "Volume"}, true},
        {"title differs in case", W{0, 0, 240, 320, "draviktv"}, false},
    };
    for (const auto& c : cases) {
        display.front = c.front;
        EXPECT_EQ(Utils::isAppVisible(), c.visible) << c.label;
    }
}

TEST_F(UtilsDisplayTest, DeviceNameComesFromTheDeviceProfile)
{
    device("VOGU100");
    EXPECT_EQ(Utils::getDeviceName(), "VOGU100");
    // Cached for the run.
    plat::DeviceProfile other;
    other.set(plat::DeviceProfile::kOem, "TITA100");
    plat::DeviceProfile::install(other);
    EXPECT_EQ(Utils::getDeviceName(), "VOGU100");
}

} // namespace
