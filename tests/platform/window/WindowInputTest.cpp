/*
 * Checks how keys, taps, drags, close and activation turn into window messages. Tests call the
 * window system as a platform backend would, then pump with take() and compare the recorded
 * messages with their packed arguments. Keys go to the focus window, taps to the window under the
 * point and drags to the window first pressed, with positions in that window's client coordinates.
 * Some effects come at once, such as key state, while the messages wait for the pump.
 */
#include "HeadlessWindows.h"

#include "platform/window/KeyData.h"

#include <thread>

using namespace plat;

namespace {

using WindowInputTest = HeadlessWindows;

TEST_F(WindowInputTest, KeysCarryRepeatWasDownAndReleaseBits)
{
    windows->keyDown(vk::Down);
    windows->keyDown(vk::Down); // held: the auto-repeat
    windows->keyDown(vk::Down, 3);
    windows->keyUp(vk::Down);
    windows->keyPress(vk::F1);
    const auto got = take();
    // The low bits hold the repeat count, 0x40000000 says the key was down before and 0x80000000
    // that it is being released. The third press is thus 0x40000003, and a release sets both
    // flags: 0xC0000001. F1 starts without flags because the earlier state is kept for each key.
    struct Expect {
        MsgId id;
        WParam key;
        LParam data;
    } expected[] = {
        {msg::KeyDown, vk::Down, 0x00000001},
        {msg::KeyDown, vk::Down, 0x40000001},
        {msg::KeyDown, vk::Down, 0x40000003},
        {msg::KeyUp, vk::Down, static_cast<LParam>(0xC0000001u)},
        {msg::KeyDown, vk::F1, 0x00000001},
        {msg::KeyUp, vk::F1, static_cast<LParam>(0xC0000001u)},
    };
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].window, main) << i;
        EXPECT_EQ(got[i].id, expected[i].id) << i;
        EXPECT_EQ(got[i].w, expected[i].key) << i;
        EXPECT_EQ(got[i].l, expected[i].data) << i;
    }
    EXPECT_EQ(keydata::repeatCount(got[2].l), 3);
    EXPECT_TRUE(keydata::released(got[3].l));
}

TEST_F(WindowInputTest, KeyStateChangesWhenTheKeyArrivesNotWhenDispatched)
{
    std::vector<bool> downAtDispatch;
    // Replaces the recorder, so the fixture's list gets nothing from the main window in this test.
    windows->setProc(main, [&](WindowId, MsgId id, WParam w, LParam) -> LResult {
        if (id == msg::KeyDown)
            downAtDispatch.push_back(KeyState::isDown(static_cast<int>(w)));
        return 0;
    });
    windows->keyDown(vk::Select);
    EXPECT_TRUE(KeyState::isDown(vk::Select));
    windows->keyUp(vk::Select);
    EXPECT_FALSE(KeyState::isDown(vk::Select));
    pump->runUntilIdle();
    // One key-down was dispatched, and by then the key already read as up: both calls were made
    // before the pump ran, and the state had followed them at once.
    EXPECT_EQ(downAtDispatch, std::vector<bool>{false});
}

TEST_F(WindowInputTest, KeysGoToTheFocusWindow)
{
    WindowParams spec;
    spec.kind = WindowKind::TopMost;
    spec.rect = Rect::fromSize(0, 0, 100, 50);
    spec.proc = recorder();
    const WindowId pane = windows->createWindow(std::move(spec));
    windows->setFocus(pane);
    windows->keyPress(vk::Digit3);
    auto downs = takeOnly(msg::KeyDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].window, pane);
    // Destroys the window that holds the focus, so the next key needs a new target.
    windows->destroyWindow(pane);
    windows->keyPress(vk::Digit3);
    downs = takeOnly(msg::KeyDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].window, main); // focus falls back to the main window
}

TEST_F(WindowInputTest, TapHitsTheMainWindowInClientCoordinates)
{
    // Portrait 240x320: task bar rows 0-25, client rows 26-293, soft-key strip below.
    EXPECT_EQ(windows->window(main)->rect(), (Rect{0, 26, 240, 294}));
    EXPECT_EQ(windows->tap({10, 31}), main);
    // Shift is down only during this tap and up again before take() pumps. The flag must therefore
    // be fixed when the tap is made, not when its message is delivered.
    KeyState::setDown(vk::Shift, true);
    EXPECT_EQ(windows->tap({239, 293}), main);
    KeyState::setDown(vk::Shift, false);
    // One step outside on each side: the last task bar row, the first strip row, and the columns
    // right and left of the screen.
    for (Point outside : {Point{5, 25}, Point{5, 294}, Point{240, 100}, Point{-1, 100}})
        EXPECT_EQ(windows->tap(outside), 0u) << outside.x << "," << outside.y;

    const auto got = take();
    // Two taps that hit, each a press and a release; the four outside leave nothing.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].id, msg::LButtonDown);
    EXPECT_EQ(got[0].w, mousekey::LeftButton);
    // Row 31 less the client origin at row 26 gives 5; in the second tap, row 293 gives 267.
    EXPECT_EQ(got[0].l, makeLong(10, 5));
    EXPECT_EQ(got[1].id, msg::LButtonUp);
    EXPECT_EQ(got[1].w, 0u);
    EXPECT_EQ(got[2].w, mousekey::LeftButton | mousekey::Shift);
    EXPECT_EQ(got[2].l, makeLong(239, 267));
}

TEST_F(WindowInputTest, DragStaysWithTheWindowPressed)
{
    windows->pointerDown({100, 100});
    windows->pointerMove({100, 10}); // over the task bar now: still the window pressed
    windows->pointerUp({100, 10});
    windows->pointerMove({100, 100}); // no button held: nothing
    const auto got = take();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].id, msg::MouseMove);
    EXPECT_EQ(got[1].w, mousekey::LeftButton);
    EXPECT_EQ(loWord(static_cast<std::uintptr_t>(got[1].l)), 100);
    // Row 10 is above the client area: 10 - 26 = -16. The high word comes back unsigned as 65520,
    // so it needs the signed cast.
    EXPECT_EQ(static_cast<std::int16_t>(hiWord(static_cast<std::uintptr_t>(got[1].l))), -16);
    EXPECT_EQ(got[2].id, msg::LButtonUp);
}

TEST_F(WindowInputTest, CloseIsPostedToTheMainWindow)
{
    EXPECT_TRUE(windows->requestClose());
    const auto got = take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].window, main);
    EXPECT_EQ(got[0].id, msg::Close);
    // Without a main window there is nobody to post to, and the request reports false.
    windows->destroyWindow(main);
    EXPECT_FALSE(windows->requestClose());
}

TEST_F(WindowInputTest, ActivationFromAnotherThreadRaisesAndPostsActivate)
{
    windows->setForeground({Rect::fromSize(0, 0, 240, 320), "Phone"});
    // Joined before the checks, so the zero raises below mean the work is waiting for the pump and
    // not that the thread is late.
    std::thread([this] { EXPECT_TRUE(windows->requestActivate()); }).join();
    EXPECT_EQ(headless->raises(), 0u); // only on the UI thread
    const auto got = take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, msg::Activate);
    EXPECT_EQ(got[0].w, activate::Active);
    EXPECT_EQ(headless->raises(), 1u);
    // Activation also ends the "Phone" foreground set at the start.
    EXPECT_EQ(windows->foreground().title, "DravikTV");
}

} // namespace
