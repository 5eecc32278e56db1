/*
 * Checks what ends up on the screen and which window a tap reaches when windows overlap, move,
 * hide, resize or receive frames. Tests create coloured windows through make(), then compare
 * single pixels, the whole composed screen, or the damage and present counts the headless backend
 * kept. Main window, children, top-most windows and bars are stacked in fixed bands, and raising a
 * window reorders only its own band. Frames handed in by another thread wait until the UI thread
 * pumps, so tests look both before and after pumping.
 */
#include "HeadlessWindows.h"

#include "platform/window/Compositor.h"
#include "platform/window/KeyData.h"

#include <thread>

using namespace plat;

namespace {

// Opaque colours with alpha in the top byte. kWhite equals the background the fixture registers
// for the main window, so an untouched main window reads as white.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kTaskBar = Compositor::kTaskBarColor, kStrip = Compositor::kSoftKeyStripColor;

class StackingTest : public HeadlessWindows {
protected:
    // Child and TopMost rects are relative to the main window's client area, Bar rects to the
    // screen. The surface is filled directly, without a paint message.
    WindowId make(WindowKind kind, Rect rect, std::uint32_t colour, bool visible = true)
    {
        WindowParams spec;
        spec.kind = kind;
        spec.rect = rect;
        spec.visible = visible;
        spec.proc = recorder();
        const WindowId id = windows->createWindow(std::move(spec));
        windows->window(id)->surface().fill(colour);
        return id;
    }
    // A point off the screen reads as 0, which equals none of the opaque test colours.
    std::uint32_t at(int x, int y) { return windows->screenPixel({x, y}).value_or(0); }
};

TEST_F(StackingTest, BandsStackMainVideoOverlaysBarsAndTaskBar)
{
    // Client area: screen rows 26-293. Rects of children are client coordinates.
    const WindowId video = make(WindowKind::Child, Rect::fromSize(-10, 20, 100, 60), kRed);
    make(WindowKind::TopMost, Rect::fromSize(40, 40, 100, 20), kGreen);
    make(WindowKind::Bar, Rect{0, 294, 120, 320}, kBlue);
    // A top-most window reaching below the client area is clipped to it.
    make(WindowKind::TopMost, Rect::fromSize(200, 250, 40, 40), kGreen);
    windows->raiseWindow(video); // the top of its own band only

    // The client origin is (0, 26), so the video covers columns -10 to 89 and rows 46 to 105, and
    // the first overlay columns 40 to 139 and rows 66 to 85. (50, 70) lies in both and must stay
    // green although the video was raised last. The second overlay would reach row 315 but is cut
    // after row 293.
    struct Probe {
        int x, y;
        std::uint32_t colour;
        const char* why;
    } probes[] = {
        {0, 0, kTaskBar, "task bar"},
        {220, 293, kGreen, "overlay inside the client area"},
        {220, 294, kStrip, "overlay clipped at the client area's bottom"},
        {0, 46, kRed, "video at client (-10, 20) clipped at the left edge"},
        {89, 50, kRed, "video"},
        {90, 50, kWhite, "right of the video: the main window"},
        {50, 70, kGreen, "overlay over the video"},
        {0, 300, kBlue, "bar over the soft-key strip"},
        {200, 300, kStrip, "the strip where no bar is"},
        {120, 200, kWhite, "main window"},
    };
    for (const auto& p : probes)
        EXPECT_EQ(at(p.x, p.y), p.colour) << p.why;
}

TEST_F(StackingTest, LastRaisedIsOnTopWithinABandAndHiddenWindowsNeitherDrawNorTakeTaps)
{
    const WindowId a = make(WindowKind::TopMost, Rect::fromSize(0, 0, 50, 50), kRed);
    const WindowId b = make(WindowKind::TopMost, Rect::fromSize(0, 0, 50, 50), kGreen);
    // Screen (10, 36) is client (10, 10), inside both panes. Without any raise, the window created
    // later is on top.
    EXPECT_EQ(at(10, 36), kGreen);
    EXPECT_EQ(windows->hitTest({10, 36}), b);
    windows->raiseWindow(a);
    EXPECT_EQ(at(10, 36), kRed);
    EXPECT_EQ(windows->hitTest({10, 36}), a);
    windows->showWindow(a, false);
    windows->showWindow(b, false);
    EXPECT_EQ(at(10, 36), kWhite);
    EXPECT_EQ(windows->hitTest({10, 36}), main);
    // Children go with their main window.
    windows->showWindow(b, true);
    windows->showWindow(main, false);
    // The pane was made visible again, yet with its main window hidden neither draws nor takes the
    // tap, so only the bare screen colour is left.
    EXPECT_EQ(at(10, 36), Compositor::kScreenColor);
    EXPECT_EQ(windows->hitTest({10, 36}), 0u);
}

TEST_F(StackingTest, ATapReachesTheTopWindowInItsOwnClientCoordinates)
{
    const WindowId video = make(WindowKind::Child, Rect::fromSize(-10, 20, 100, 60), kRed);
    const WindowId bar = make(WindowKind::Bar, Rect{0, 294, 240, 320}, kBlue);
    EXPECT_EQ(windows->tap({0, 50}), video);
    EXPECT_EQ(windows->tap({5, 300}), bar);
    EXPECT_EQ(windows->tap({5, 20}), 0u); // the task bar takes nothing
    const auto downs = takeOnly(msg::LButtonDown);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].window, video);
    // The video's corner is at screen (-10, 46), so the tap at (0, 50) becomes (10, 4), counted
    // from the part that is cut off too. The bar's corner at (0, 294) turns (5, 300) into (5, 6).
    EXPECT_EQ(downs[0].l, makeLong(10, 4));
    EXPECT_EQ(downs[1].window, bar);
    EXPECT_EQ(downs[1].l, makeLong(5, 6));
}

TEST_F(StackingTest, ChildrenMoveWithTheMainWindowAndKeepTheirPlaceInIt)
{
    const WindowId video = make(WindowKind::Child, Rect::fromSize(10, 10, 20, 20), kRed);
    windows->display().setFullScreen(true);
    // The main window now starts at the screen's corner, so the child at client (10, 10) moves
    // from screen row 36 to row 10 without being touched itself.
    windows->moveWindow(main, windows->display().bounds());
    windows->window(main)->surface().fill(kWhite);
    EXPECT_EQ(at(0, 0), kWhite); // no task bar in full screen
    EXPECT_EQ(at(0, 319), kWhite);
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(windows->hitTest({5, 5}), main);
    EXPECT_EQ(windows->clientToScreen(video, {0, 0})->y, 10);
    windows->display().setFullScreen(false);
    EXPECT_EQ(at(0, 0), kTaskBar);
}

TEST_F(StackingTest, ReadBackMatchesTheComposedScreenAndIsInvalidOutsideIt)
{
    // Clear alpha in a surface still shows opaque.
    const WindowId video = make(WindowKind::Child, Rect::fromSize(-30, -30, 100, 100), kRed & 0x00FFFFFF);
    // Reaches past the right edge and below the client area, so clipping is part of the
    // comparison.
    const WindowId overlay = make(WindowKind::TopMost, Rect::fromSize(150, 200, 200, 200), kGreen);
    make(WindowKind::Bar, Rect{60, 280, 180, 320}, kBlue);
    // Compares the two ways to read the screen, the composed surface and the lookup of a single
    // point. A lookup without a value counts as a mismatch too.
    auto mismatches = [&] {
        const Surface& screen = windows->screen();
        EXPECT_EQ(screen.width(), 240);
        EXPECT_EQ(screen.height(), 320);
        int n = 0;
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 240; ++x)
                n += screen.pixel(x, y) != windows->screenPixel({x, y});
        }
        return n;
    };
    EXPECT_EQ(mismatches(), 0);
    EXPECT_EQ(windows->screen().pixel(10, 30), kRed);
    // Composed again over the last screen: what moved away or hid leaves nothing behind.
    windows->moveWindow(overlay, Rect::fromSize(10, 100, 50, 50));
    windows->showWindow(video, false);
    windows->showWindow(main, false);
    EXPECT_EQ(mismatches(), 0);
    windows->showWindow(main, true);
    windows->display().setFullScreen(true);
    EXPECT_EQ(mismatches(), 0);
    // One step beyond each edge: columns end at 239 and rows at 319.
    for (Point outside : {Point{-1, 0}, Point{0, -1}, Point{240, 0}, Point{0, 320}})
        EXPECT_FALSE(windows->screenPixel(outside).has_value());
}

TEST_F(StackingTest, ResizingRefillsWithTheClassBackgroundAndAsksForAPaint)
{
    windows->registerClass({"Overlay", 0xFF102030});
    WindowParams spec;
    spec.kind = WindowKind::TopMost;
    spec.className = "Overlay";
    spec.rect = Rect::fromSize(0, 0, 10, 10);
    spec.proc = recorder();
    const WindowId pane = windows->createWindow(std::move(spec));
    Surface& surface = windows->window(pane)->surface();
    EXPECT_EQ(surface.pixel(5, 5), 0xFF102030u);
    // A colour other than the class background, so a refill can be told from kept contents.
    surface.fill(kRed);
    windows->moveWindow(pane, Rect::fromSize(20, 20, 10, 10)); // moved only: contents stay
    EXPECT_EQ(windows->window(pane)->surface().pixel(5, 5), kRed);
    EXPECT_TRUE(takeOnly(msg::Paint).empty());
    windows->moveWindow(pane, Rect::fromSize(20, 20, 30, 5));
    EXPECT_EQ(windows->window(pane)->surface().width(), 30);
    // The far corner of the new 30x5 surface. Column 29 did not exist at the old width of 10, so
    // the background must cover the new area as well.
    EXPECT_EQ(windows->window(pane)->surface().pixel(29, 4), 0xFF102030u);
    const auto paints = takeOnly(msg::Paint);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].window, pane);

    // A class name can be registered once; a second attempt returns 0.
    EXPECT_EQ(windows->registerClass({"Overlay", 0}), 0u);
    // The spec was moved from when the pane was created, so it is reset before it is used again.
    spec = {};
    spec.className = "Unregistered";
    EXPECT_EQ(windows->createWindow(std::move(spec)), 0u);
    spec = {};
    spec.kind = WindowKind::Main;
    EXPECT_EQ(windows->createWindow(std::move(spec)), 0u); // one main window
}

TEST_F(StackingTest, AFrameFromAnotherThreadIsShownWithoutAnApplicationRender)
{
    const WindowId video = make(WindowKind::Child, Rect::fromSize(0, 0, 40, 30), Compositor::kScreenColor);
    Surface frame(80, 60); // twice the window: scaled down
    frame.fill(kBlue);
    // Each window pixel stands for a 2x2 block of the frame. This block, columns 78 to 79 and rows
    // 58 to 59, becomes window pixel (39, 29), which is screen (39, 55).
    for (int y = 58; y < 60; ++y)
        for (int x = 78; x < 80; ++x)
            frame.setPixel(x, y, kRed);
    const std::size_t before = headless->presents();
    // Joined at once, so the frame has certainly been submitted when the next line finds the
    // screen unchanged.
    std::thread([&] { EXPECT_TRUE(windows->submitFrame(video, frame)); }).join();
    EXPECT_EQ(at(10, 36), Compositor::kScreenColor); // not before the UI thread takes it
    pump->runUntilIdle();
    EXPECT_EQ(at(10, 36), kBlue);
    EXPECT_EQ(at(39, 26 + 29), kRed);
    // One frame costs exactly one present.
    EXPECT_EQ(headless->presents(), before + 1);
    EXPECT_TRUE(seen.empty()); // the window procedures saw nothing of it

    windows->window(video)->surface().fill(kGreen);
    windows->surfaceChanged(video);
    EXPECT_EQ(headless->presents(), before + 2);
    windows->surfaceChanged(video); // nothing new to show
    EXPECT_EQ(headless->presents(), before + 2);
}

TEST_F(StackingTest, PresentsHandOnOnlyWhatChangedAndAFrameRecomposesOnlyWhereItShows)
{
    const WindowId video = make(WindowKind::Child, Rect::fromSize(20, 10, 40, 30), kRed);
    make(WindowKind::TopMost, Rect::fromSize(50, 30, 30, 20), kGreen); // over the video's lower right
    windows->present(true);
    EXPECT_EQ(headless->lastDamage(), (std::vector<Rect>{Rect{0, 0, 240, 320}})) << "forced: everything";

    // Client (100, 100) is screen (100, 126), and the damage is that one pixel, not the whole
    // window.
    windows->window(main)->surface().setPixel(100, 100, kBlue);
    windows->present();
    EXPECT_EQ(headless->lastDamage(), (std::vector<Rect>{Rect::fromSize(100, 126, 1, 1)}));

    // Drawn but not presented: a frame shows without it, and the overlay
    // stays over the frame.
    windows->window(main)->surface().setPixel(200, 200, kBlue);
    Surface frame(40, 30);
    frame.fill(kBlue);
    windows->submitFrame(video, std::move(frame));
    // Taken after the submit: the frame is presented by the pump, not by the call that hands it
    // in.
    const std::size_t before = headless->presents();
    pump->runUntilIdle();
    EXPECT_EQ(headless->presents(), before + 1);
    const Rect videoOnScreen = Rect::fromSize(20, 36, 40, 30);
    ASSERT_FALSE(headless->lastDamage().empty());
    // A rect equal to its own intersection with the video lies wholly inside it. The pending pixel
    // at screen (200, 226) would break this.
    for (const Rect& r : headless->lastDamage())
        EXPECT_EQ(r.intersected(videoOnScreen), r) << "a frame's damage stays inside the video";
    EXPECT_EQ(at(25, 40), kBlue);
    // The overlay covers columns 50 to 79 and rows 56 to 75 on screen, so (55, 60) is where it
    // crosses the video and must not turn blue.
    EXPECT_EQ(at(55, 60), kGreen);

    windows->present();
    EXPECT_EQ(headless->lastDamage(), (std::vector<Rect>{Rect::fromSize(200, 226, 1, 1)}))
        << "the drawing left out is presented next";
}

TEST_F(StackingTest, ThePictureSizeForAWindowFollowsItsClientSize)
{
    const WindowId video = make(WindowKind::Child, Rect::fromSize(0, 0, 40, 30), kRed);
    EXPECT_EQ(windows->pictureSize(video), (Size{40, 30}));
    windows->moveWindow(video, Rect::fromSize(5, 5, 240, 180));
    // Asked from another thread, as a producer of frames would do. The answer is the size after
    // the move, not the one at creation.
    std::thread([&] { EXPECT_EQ(windows->pictureSize(video), (Size{240, 180})); }).join();
    windows->destroyWindow(video);
    // A window that is gone gives an empty size instead of its last one.
    EXPECT_EQ(windows->pictureSize(video), (Size{}));
}

} // namespace
