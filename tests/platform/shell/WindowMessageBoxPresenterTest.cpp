/*
 * Tests the presenter that gives each open message box a window on the headless display.
 * MessageBox::show() does not return until the box is answered, so a test puts its actions into
 * `steps` beforehand, and a timer on the main window runs them inside the nested loop. The steps
 * read the model through MessageBox::top(), compare it with the pixels on the screen and send
 * input, until one of them answers the box and run() returns.
 */
#include "tests/platform/window/HeadlessWindows.h"

#include "platform/gfx/FixedFontProvider.h"
#include "platform/gfx/ScopedFontProvider.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/WindowMessageBoxPresenter.h"

#include <functional>

using namespace plat;

namespace {

constexpr std::uint32_t kSelected = 0xFF003366; // title strip and selected button
constexpr std::uint32_t kButton = 0xFFDDDDDD;

// Runs `steps` one after another from timers on the main window, while the
// box's nested loop is running.
class WindowMessageBoxPresenterTest : public HeadlessWindows {
protected:
    void SetUp() override
    {
        HeadlessWindows::SetUp();
        MessageBox::setPresenter(&presenter);
        windows->setProc(main, [this](WindowId, MsgId id, WParam w, LParam) -> LResult {
            if (id == msg::Timer && w == kStepTimer) {
                // The timer is stopped while a step runs and set again afterwards, so steps never
                // overlap. The 10 ms between them let the loop handle the input and repaint.
                EventLoop::instance().killTimer(main, kStepTimer);
                if (next < steps.size()) {
                    // `next` moves on before the step runs, so at the end it equals steps.size()
                    // only if every step was started.
                    steps[next++]();
                    EventLoop::instance().setTimer(main, kStepTimer, 10);
                }
            }
            return 0;
        });
    }
    void TearDown() override
    {
        // The presenter is a member of the fixture, so the static pointer to it is cleared before
        // it is destroyed.
        MessageBox::setPresenter(nullptr);
        HeadlessWindows::TearDown();
    }
    MessageBoxResult run(MessageBoxButtons buttons)
    {
        // Set before show(), which returns only after a step has answered the box.
        EventLoop::instance().setTimer(main, kStepTimer, 10);
        return MessageBox::show({"Are you still there? Press the CENTER SELECT key to continue watching.", "DravikTV",
                                 MessageBoxIcon::Question, buttons, main});
    }
    // A point inside button `i` of the open box, in screen coordinates.
    Point buttonPoint(std::size_t i)
    {
        // The model's rectangles share one origin, so taking off the box's corner gives
        // coordinates within its window. A button at x 100 in a box at x 20 gives 100 + 2 - 20 =
        // 82; the 2 moves the point off the button's edge.
        const MessageBoxModel& box = *MessageBox::top();
        const Rect r = box.buttonRects().at(i);
        return *windows->clientToScreen(presenter.windowOf(box), {r.left + 2 - box.boxRect().left,
                                                                  r.top + 2 - box.boxRect().top});
    }
    // A point off the screen reads as 0, which matches neither colour above.
    std::uint32_t pixel(Point p) { return windows->screenPixel(p).value_or(0); }

    static constexpr TimerId kStepTimer = 77;
    FixedFontProvider fonts;
    ScopedFontProvider scoped{fonts};
    WindowMessageBoxPresenter presenter;
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
};

TEST_F(WindowMessageBoxPresenterTest, BoxIsDrawnOverTheScreenAndAnsweredByKeysAndTaps)
{
    // Kept outside the steps, because both are needed after the box has closed.
    WindowId boxWindow = 0;
    Point title;
    steps = {
        [&] {
            const MessageBoxModel& box = *MessageBox::top();
            boxWindow = presenter.windowOf(box);
            const Window* w = windows->window(boxWindow);
            // A failed ASSERT leaves only this lambda; the later steps still run.
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->kind(), WindowKind::TopMost);
            EXPECT_LT(w->rect().width(), 240); // never screen-sized
            EXPECT_FALSE(box.textRect().isEmpty());
            title = *windows->clientToScreen(boxWindow, {4, 2});
            EXPECT_EQ(pixel(title), kSelected);
            EXPECT_EQ(pixel(buttonPoint(0)), kSelected);
            EXPECT_EQ(pixel(buttonPoint(1)), kButton);
            // The key takes effect after this step returns, so the next step checks it.
            windows->keyPress(vk::Right);
        },
        [&] {
            EXPECT_EQ(MessageBox::top()->selected(), 1);
            EXPECT_EQ(pixel(buttonPoint(0)), kButton);
            EXPECT_EQ(pixel(buttonPoint(1)), kSelected);
            windows->keyPress(vk::Left);
        },
        [&] {
            // The selection is back on button 0, so a result of No can come only from where the
            // tap landed.
            windows->tap(buttonPoint(1)); // the tap decides, not the selection
        },
    };
    EXPECT_EQ(run(MessageBoxButtons::YesNo), MessageBoxResult::No);
    EXPECT_EQ(next, steps.size());
    // The window goes with its box, and the place where the title was shows another colour again.
    EXPECT_EQ(windows->window(boxWindow), nullptr);
    EXPECT_NE(pixel(title), kSelected);
}

TEST_F(WindowMessageBoxPresenterTest, TapsElsewhereDoNothing)
{
    steps = {
        [&] {
            windows->tap({2, 300});                                      // below the box, on the main window
            windows->tap({buttonPoint(0).x, buttonPoint(0).y - 30});     // inside the box, above the buttons
        },
        [&] { EXPECT_EQ(MessageBox::openCount(), 1); windows->tap(buttonPoint(0)); },
    };
    // Had either of the first taps answered the box, the loop would have ended with `next` at 1.
    EXPECT_EQ(run(MessageBoxButtons::Ok), MessageBoxResult::Ok);
    EXPECT_EQ(next, steps.size());
}

} // namespace
