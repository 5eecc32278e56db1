/*
 * Checks a display's metrics under rotation and full screen, and how a rotation, the foreground
 * and screenshots behave in a whole window system. The plain tests build a display directly and
 * read its values back. The fixture tests go through the window system; the rotation one must pump
 * messages before it can see the change arrive. Braced rects hold left, top, right and bottom
 * edges, the last two exclusive, while Rect::fromSize takes a position and a size.
 */
#include "HeadlessWindows.h"

#include "platform/gfx/PngDecoder.h"

#include <cstdlib>
#include <filesystem>

using namespace plat;

namespace {

TEST(DisplayTest, MetricsFollowRotation)
{
    // Quarter turns swap width and height and a half turn keeps them: 480x640 at By270 becomes
    // 640x480. Square sizes must come out unchanged, and a landscape natural size turns to
    // portrait.
    struct Case {
        Size natural;
        unsigned rotation;
        Size expected;
    } cases[] = {
        {{240, 320}, rotation::None, {240, 320}}, {{240, 320}, rotation::By90, {320, 240}},
        {{240, 320}, rotation::By180, {240, 320}}, {{240, 320}, rotation::By270, {320, 240}},
        {{240, 240}, rotation::By270, {240, 240}}, {{320, 240}, rotation::By90, {240, 320}},
        {{320, 320}, rotation::None, {320, 320}}, {{480, 640}, rotation::By270, {640, 480}},
    };
    for (const auto& c : cases) {
        Display display({c.natural});
        ASSERT_TRUE(display.setRotation(c.rotation));
        EXPECT_EQ(display.size(), c.expected) << c.natural.width << "x" << c.natural.height << " r" << c.rotation;
        // 26 rows are taken off at the top and 26 at the bottom, whatever the rotation: a height
        // of 320 leaves rows 26 to 293, a height of 240 leaves 26 to 213.
        EXPECT_EQ(display.workArea(), (Rect{0, 26, c.expected.width, c.expected.height - 26}));
        EXPECT_EQ(display.taskBarHeight(), 26);
    }
}

TEST(DisplayTest, OnlySupportedSingleRotationsAreTaken)
{
    Display display({{240, 320}, rotation::By270});
    for (unsigned refused : {1u, 2u, 3u, 5u, 8u})
        EXPECT_FALSE(display.setRotation(refused)) << refused;
    // A refused rotation must not be half applied: after five refusals the display is still at its
    // natural orientation.
    EXPECT_EQ(display.rotation(), rotation::None);
    EXPECT_TRUE(display.setRotation(rotation::By270));
    EXPECT_TRUE(display.setRotation(rotation::None));
    // With a supported set of 0 there is nothing to turn to, yet None is still accepted.
    Display fixed({{240, 320}, 0});
    EXPECT_FALSE(fixed.setRotation(rotation::By270));
    EXPECT_TRUE(fixed.setRotation(rotation::None));
}

TEST(DisplayTest, FullScreenHidesTheTaskBarButKeepsItsHeight)
{
    Display display;
    EXPECT_TRUE(display.taskBarVisible());
    display.setFullScreen(true);
    EXPECT_FALSE(display.taskBarVisible());
    EXPECT_EQ(display.taskBarHeight(), 26);
}

using RotationTest = HeadlessWindows;

TEST_F(RotationTest, RotatingPostsTheSettingChangeAndTheShellResizesTheMainWindow)
{
    WindowParams bar;
    bar.kind = WindowKind::Bar;
    bar.rect = windows->display().softKeyStripRect();
    const WindowId softKeys = windows->createWindow(std::move(bar));
    WindowParams video;
    video.kind = WindowKind::Child;
    video.rect = Rect::fromSize(0, 0, 240, 180);
    const WindowId player = windows->createWindow(std::move(video));

    ASSERT_TRUE(windows->display().setRotation(rotation::By270));
    // Posted, not sent: nothing has reached the window yet.
    EXPECT_TRUE(seen.empty());
    const auto changes = takeOnly(msg::SettingChange);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].w, kSettingDisplayRotated);
    // takeOnly has run the pump, so the posted change has been handled by now. The new screen is
    // 320x240, which leaves rows 26 to 213 for the main window.
    EXPECT_EQ(windows->window(main)->rect(), (Rect{0, 26, 320, 214}));
    EXPECT_EQ(windows->window(main)->surface().width(), 320);
    // The bar was created on the soft-key strip and follows it to the new bottom 26 rows.
    EXPECT_EQ(windows->window(softKeys)->rect(), (Rect{0, 214, 320, 240}));
    EXPECT_EQ(windows->window(player)->rect(), Rect::fromSize(0, 0, 240, 180)); // the application moves its own
    EXPECT_EQ(headless->screenSize(), (Size{320, 240}));
    EXPECT_EQ(windows->screen().width(), 320);

    // The same rotation again, or a refused one, changes nothing.
    EXPECT_TRUE(windows->display().setRotation(rotation::By270));
    // Narrowing the supported set is what makes By90 fail here; the rotation in force stays legal.
    windows->display().setSupportedRotations(rotation::By270);
    EXPECT_FALSE(windows->display().setRotation(rotation::By90));
    EXPECT_TRUE(takeOnly(msg::SettingChange).empty());
}

TEST_F(RotationTest, ForegroundIsTheMainWindowUnlessAnotherIsPutInFront)
{
    ForegroundWindow front = windows->foreground();
    EXPECT_EQ(front.rect, (Rect{0, 26, 240, 294}));
    EXPECT_EQ(front.title, "DravikTV");
    windows->setForeground({Rect{0, 0, 240, 320}, "Calendar"});
    EXPECT_EQ(windows->foreground().title, "Calendar");
    windows->clearForeground();
    EXPECT_EQ(windows->foreground().title, "DravikTV");
    // With no other window put in front and the main window hidden, the foreground has an empty
    // rect.
    windows->showWindow(main, false);
    EXPECT_EQ(windows->foreground().rect, Rect());
}

TEST_F(RotationTest, ScreenshotIsThePngOfTheComposedScreen)
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/dravik-shot-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    windows->window(main)->surface().fill(0xFF336699);
    ASSERT_TRUE(windows->screenshot(dir / "screen.png"));
    const auto picture = decodePngFile(dir / "screen.png");
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width(), 240);
    ASSERT_EQ(picture->height(), 320);
    const Surface& screen = windows->screen();
    // Counting first gives one failure for a wrong picture instead of up to 76,800, one for each
    // pixel.
    int mismatches = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x)
            mismatches += picture->pixels().pixel(x, y) != screen.pixel(x, y);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(picture->pixels().pixel(100, 100), 0xFF336699u);
    // The folder is not created on demand: a path that cannot be written makes the call return
    // false.
    EXPECT_FALSE(windows->screenshot(dir / "missing" / "screen.png"));
    std::filesystem::remove_all(dir);
}

} // namespace
