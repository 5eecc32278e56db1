/*
 * Tests the modal message box, whose show() runs a nested message loop until a key, a tap, a
 * scripted answer or a quit gives it a result. The loop runs on a virtual clock, so delays can be
 * checked to the millisecond. The fixture's window logs what it is sent in `seen`, which tells
 * input taken by the box from input that reached the window, and `onMessage` lets a test act from
 * inside the nested loop.
 */
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/core/KeyState.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace plat;

namespace {

// A fresh loop on a virtual clock with one window recording what it is sent.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The loop is one instance shared by the whole process, so it is reset before and after
        // each test to keep windows and timers from carrying over.
        loop().reset();
        pump = std::make_unique<HeadlessPump>();
        window = loop().createWindow([this](WindowId, MsgId id, WParam w, LParam) {
            seen.push_back({id, w});
            // The hook runs after the message is logged, so a box opened from inside it cannot
            // change the order of `seen`.
            if (onMessage)
                onMessage(id, w);
            return LResult{0};
        });
    }
    void TearDown() override
    {
        // The presenter is static state as well and would otherwise stay set for the next test.
        MessageBox::setPresenter(nullptr);
        pump.reset();
        loop().reset();
    }
    static EventLoop& loop() { return EventLoop::instance(); }
    MessageBoxRequest request(MessageBoxButtons buttons = MessageBoxButtons::Ok)
    {
        return MessageBoxRequest{"Are you still there?", "DravikTV", MessageBoxIcon::Question, buttons, window};
    }
    int countOf(MsgId id) const
    {
        int n = 0;
        for (const auto& s : seen)
            n += s.first == id;
        return n;
    }

    std::unique_ptr<HeadlessPump> pump;
    WindowId window = 0;
    std::vector<std::pair<MsgId, WParam>> seen;
    std::function<void(MsgId, WParam)> onMessage;
};

TEST_F(MessageBoxTest, KeysAnswerTheBoxAndNeverReachTheWindows)
{
    // The first button starts out selected, so Select alone gives Yes. Down and Digit3 neither
    // answer the box nor reach the window, and a box with only OK gives Ok for Back as well.
    const struct {
        const char* label;
        MessageBoxButtons buttons;
        std::vector<int> keys;
        MessageBoxResult expected;
    } cases[] = {
        {"select takes the first button", MessageBoxButtons::YesNo, {vk::Select}, MessageBoxResult::Yes},
        {"right then return", MessageBoxButtons::YesNo, {vk::Right, vk::Return}, MessageBoxResult::No},
        {"selection stops at the ends", MessageBoxButtons::YesNo, {vk::Right, vk::Right, vk::Left, vk::Left, vk::Select},
         MessageBoxResult::Yes},
        {"right soft key", MessageBoxButtons::YesNo, {vk::F2}, MessageBoxResult::No},
        {"left soft key", MessageBoxButtons::YesNo, {vk::Down, vk::F1}, MessageBoxResult::Yes},
        {"escape on yes/no", MessageBoxButtons::YesNo, {vk::Escape}, MessageBoxResult::No},
        {"back on OK", MessageBoxButtons::Ok, {vk::Digit3, vk::Back}, MessageBoxResult::Ok},
        {"return on OK", MessageBoxButtons::Ok, {vk::Right, vk::Return}, MessageBoxResult::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        seen.clear();
        for (int key : c.keys) {
            // Each key is posted as the three messages of a real key press. They are queued before
            // show() runs, so it is the nested loop that takes them out.
            loop().post(window, msg::KeyDown, static_cast<WParam>(key), 0);
            loop().post(window, msg::Char, static_cast<WParam>(key), 0);
            loop().post(window, msg::KeyUp, static_cast<WParam>(key), 0);
        }
        // A marker behind all the input: the box has closed before its loop gets this far.
        loop().post(window, msg::User + 7);
        EXPECT_EQ(MessageBox::show(request(c.buttons)), c.expected);
        EXPECT_EQ(MessageBox::openCount(), 0);
        // Delivers what the nested loop left in the queue, so that the counts below are final.
        pump->runUntilIdle();
        // The input went to the box, except what follows the key that closed
        // it (its char and key-up); the post behind it was left for the outer loop.
        EXPECT_EQ(countOf(msg::KeyDown), 0);
        // For Right then Return, the box takes Right's three messages and Return's key-down;
        // Return's char and key-up remain, which makes 2.
        EXPECT_EQ(countOf(msg::Char) + countOf(msg::KeyUp), 2);
        EXPECT_EQ(countOf(msg::User + 7), 1);
    }
}

TEST_F(MessageBoxTest, TapsOnAButtonPressIt)
{
    // The model is driven directly here, without show() or a loop.
    MessageBoxModel box(request(MessageBoxButtons::YesNo));
    const Rect area = Rect::fromSize(0, 0, 240, 268);
    box.layout(area, 18, 40);
    // Narrower than the screen, so it never counts as another application in front.
    EXPECT_LT(box.boxRect().width(), area.width());
    ASSERT_EQ(box.buttonRects().size(), 2u);
    for (const Rect& r : box.buttonRects()) {
        // An intersection equal to the rectangle itself means that the button lies wholly inside
        // the box.
        EXPECT_EQ(r.intersected(box.boxRect()), r);
        EXPECT_EQ(r.intersected(box.textRect()), Rect{});
    }
    const Rect no = box.buttonRects()[1];
    auto tap = [](int x, int y) { return Message{0, msg::LButtonDown, 1, makeLong(x, y), 0}; };
    EXPECT_FALSE(box.handleInput(tap(box.boxRect().left + 1, box.boxRect().top + 1)));
    EXPECT_FALSE(box.handleInput(tap(no.right, no.top))); // half-open
    EXPECT_FALSE(box.answered());
    // The bottom edge is outside the button as well, so bottom - 1 is its last row.
    EXPECT_TRUE(box.handleInput(tap(no.left, no.bottom - 1)));
    EXPECT_EQ(box.result(), MessageBoxResult::No);
}

TEST_F(MessageBoxTest, ScriptedAnswersAreRecordedAndDelayedAnswersLetTheLoopRun)
{
    ScriptedMessageBoxAnswerer answerer;
    // A timer due while the first box is open opens a second box on top of it.
    MessageBoxResult inner = MessageBoxResult::None;
    onMessage = [&](MsgId id, WParam) {
        if (id == msg::Timer) {
            // The timer would fire again while the inner box is open and open yet another one, so
            // it is stopped first.
            loop().killTimer(window, 5);
            inner = MessageBox::show(request(MessageBoxButtons::YesNo));
            // The inner box is closed by now and the outer one is still waiting.
            EXPECT_EQ(MessageBox::openCount(), 1);
        }
    };
    loop().setTimer(window, 5, 300);
    loop().post(window, msg::User + 1);
    // Boxes take the steps in the order they open. The outer box gets No at 1000 ms; the inner one
    // opens at 300 ms and gets Yes 200 ms later, at 500 ms, so the whole run lasts 1000 ms.
    answerer.answer(MessageBoxResult::No, 1000);
    answerer.answer(MessageBoxResult::Yes, 200);

    const std::uint32_t start = Clock::current().tickMs();
    EXPECT_EQ(MessageBox::show(request(MessageBoxButtons::YesNo)), MessageBoxResult::No);
    EXPECT_EQ(inner, MessageBoxResult::Yes);
    EXPECT_EQ(Clock::current().tickMs() - start, 1000u);
    // The message was delivered while the box waited, so a delayed answer does not hold up the
    // loop.
    EXPECT_EQ(countOf(msg::User + 1), 1);

    const auto& r = answerer.records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text, "Are you still there?");
    EXPECT_EQ(r[0].title, "DravikTV");
    EXPECT_EQ(r[0].icon, MessageBoxIcon::Question);
    EXPECT_EQ(r[0].buttons, MessageBoxButtons::YesNo);
    EXPECT_EQ(r[0].owner, window);
    EXPECT_EQ(r[1].openedAt - r[0].openedAt, 300u);
    EXPECT_EQ(r[0].answer, MessageBoxResult::No);
    EXPECT_EQ(r[1].answer, MessageBoxResult::Yes);

    // Without a step left: the first button, at once.
    EXPECT_EQ(MessageBox::show(request(MessageBoxButtons::Ok)), MessageBoxResult::Ok);
    EXPECT_EQ(MessageBox::show(request(MessageBoxButtons::YesNo)), MessageBoxResult::Yes);
    EXPECT_EQ(Clock::current().tickMs() - start, 1000u);
}

TEST_F(MessageBoxTest, QuitClosesTheBoxAndStaysPostedForTheOuterLoop)
{
    onMessage = [&](MsgId id, WParam) {
        if (id == msg::User + 2)
            loop().postQuit(3);
    };
    loop().post(window, msg::User + 2);
    // Cancel comes back although the box has only an OK button, so a caller can tell a quit from
    // an answer.
    EXPECT_EQ(MessageBox::show(request()), MessageBoxResult::Cancel);
    EXPECT_TRUE(loop().quitPosted());
    Message m;
    // getMessage returns false for a quit, which shows that the nested loop did not use it up.
    EXPECT_FALSE(loop().getMessage(m));
}

TEST_F(MessageBoxTest, AnswererGoneBeforeItsDelayedAnswerLeavesNoTimer)
{
    {
        ScriptedMessageBoxAnswerer answerer;
        answerer.answer(MessageBoxResult::Ok, 500);
        // The box is answered by a key first; the pending answer must be dropped.
        loop().post(window, msg::KeyDown, vk::Return, 0);
        EXPECT_EQ(MessageBox::show(request()), MessageBoxResult::Ok);
        EXPECT_EQ(answerer.records().at(0).answer, MessageBoxResult::Ok);
    }
    EXPECT_EQ(MessageBox::presenter(), nullptr);
    // A timer left behind would fire for an answerer that no longer exists.
    EXPECT_FALSE(loop().msUntilNextTimer().has_value());
}

} // namespace
