/*
 * Exercises the shared event loop from posting to dispatch without a real display or real waiting.
 * The fixture resets the loop, clears the key state, then makes a headless pump and one window
 * whose procedure appends what it receives to a list. A test posts messages or sets timers, moves
 * the pump's virtual clock, lets the pump or a hand-written loop drain the queue, and compares
 * that list with the expected order. Since the loop and the key state outlive a single test, the
 * reset before window creation keeps one test's leftovers out of the next.
 */
#include "platform/core/AcceleratorTable.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/core/KeyState.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

using namespace plat;

namespace {

struct Recorded {
    MsgId id;
    WParam w;
    LParam l;
};

class EventLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop().reset();
        KeyState::clear();
        pump = std::make_unique<HeadlessPump>();
        // The procedure captures the fixture, so the window must not receive messages once the
        // fixture is gone; the reset in TearDown comes before that.
        window = loop().createWindow([this](WindowId, MsgId id, WParam w, LParam l) -> LResult {
            seen.push_back({id, w, l});
            return 0;
        });
    }
    void TearDown() override
    {
        pump.reset();
        loop().reset();
    }
    static EventLoop& loop() { return EventLoop::instance(); }
    std::vector<MsgId> ids() const
    {
        std::vector<MsgId> out;
        for (auto& r : seen)
            out.push_back(r.id);
        return out;
    }

    std::unique_ptr<HeadlessPump> pump;
    WindowId window = 0;
    std::vector<Recorded> seen;
};

TEST_F(EventLoopTest, PostingFailsWithoutWindowOrWhenFull)
{
    EXPECT_FALSE(loop().post(0, msg::User));
    EXPECT_FALSE(loop().post(window + 100, msg::User));
    // The loop fills the queue to exactly its limit, numbering the messages from 0. The next post
    // must be refused, and the last number seen, limit minus 1, shows that the refused one left no
    // trace.
    for (std::size_t i = 0; i < EventLoop::kQueueLimit; ++i)
        ASSERT_TRUE(loop().post(window, msg::User, i));
    EXPECT_FALSE(loop().post(window, msg::User));
    EXPECT_EQ(pump->runUntilIdle(), EventLoop::kQueueLimit);
    EXPECT_EQ(seen.back().w, EventLoop::kQueueLimit - 1);
}

TEST_F(EventLoopTest, PointerSizedParametersSurvive)
{
    // All bits are set in one value and more than 32 are used in the other. A queue that cut
    // parameters to 32 bits would turn the second into 0xfffffff0 and fail here.
    const WParam w = ~WParam{0};
    const LParam l = static_cast<LParam>(0x7fff'ffff'ffff'fff0LL);
    ASSERT_TRUE(loop().post(window, msg::User + 1, w, l));
    pump->runUntilIdle();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].w, w);
    EXPECT_EQ(seen[0].l, l);
}

TEST_F(EventLoopTest, ConcurrentPostersKeepTheirOwnOrder)
{
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            // A full queue refuses the post, so each poster retries the same number until it gets
            // in. Skipping a refused number would leave a gap in its sequence.
            for (int i = 0; i < kEach; ++i)
                while (!loop().post(window, msg::User, t, i))
                    std::this_thread::yield();
        });
    std::size_t got = 0;
    // Draining must come before joining: a poster facing a full queue spins until this thread
    // makes room, so joining first could hang. The loop ends once 4 * 2000 = 8000 messages are
    // handled.
    while (got < kThreads * kEach)
        got += pump->runUntilIdle();
    for (auto& th : threads)
        th.join();
    // The threads may interleave freely, but within one thread, named by w, the counter in l must
    // rise by one each time. After thread 2's message 41, its next must be 42.
    std::map<WParam, LParam> last;
    for (auto& r : seen) {
        auto it = last.find(r.w);
        if (it != last.end()) {
            EXPECT_EQ(r.l, it->second + 1);
        }
        last[r.w] = r.l;
    }
    EXPECT_EQ(seen.size(), std::size_t(kThreads * kEach));
}

TEST_F(EventLoopTest, DueTimerQueuesBehindEarlierPostsAndIsNotStarved)
{
    loop().setTimer(window, 7, 10);
    loop().post(window, msg::User, 1);
    // Moving just the clock makes the timer due without handling anything, so post 2 can still
    // enter the queue before the loop notices the timer.
    pump->clock().advance(10);
    loop().post(window, msg::User, 2);
    // The timer became due before post 2 was taken; it goes behind post 1 and 2
    // that are already queued, and ahead of anything posted while they run.
    Message m;
    ASSERT_TRUE(loop().peekMessage(m, true));
    EXPECT_EQ(m.wParam, 1u);
    loop().post(window, msg::User, 3);
    pump->runUntilIdle();
    // Message 1 was taken by hand and not dispatched, so the window sees three messages: post 2,
    // the timer, then post 3.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].w, 2u);
    EXPECT_EQ(seen[1].id, msg::Timer);
    EXPECT_EQ(seen[2].w, 3u);
}

TEST_F(EventLoopTest, TimersArePeriodicNeverEarlyAndQueuedOnce)
{
    loop().setTimer(window, 3, 100);
    pump->advance(99);
    EXPECT_TRUE(seen.empty());
    pump->advance(1);
    EXPECT_EQ(ids(), std::vector<MsgId>{msg::Timer});
    // Long stall: one delivery queued, not one per period.
    pump->clock().advance(1000);
    // The timer last fired at 100 and the clock now stands at 1100. Ten periods have passed, but
    // one delivery brings the count from 1 to 2; the 300 ms that follow add three more, giving 5.
    pump->runUntilIdle();
    EXPECT_EQ(seen.size(), 2u);
    pump->advance(300);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(loop().killTimer(window, 3));
    pump->advance(1000);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_FALSE(loop().killTimer(window, 3));
}

TEST_F(EventLoopTest, KillRemovesAQueuedDeliveryAndSetReplaces)
{
    loop().setTimer(window, 1, 10);
    pump->clock().advance(10);
    Message m;
    // Peeking with false leaves the delivery in the queue, so the kill below has to take out a
    // queued message as well as the timer.
    ASSERT_TRUE(loop().peekMessage(m, false));
    EXPECT_EQ(m.id, msg::Timer);
    loop().killTimer(window, 1);
    pump->runUntilIdle();
    EXPECT_TRUE(seen.empty());

    loop().setTimer(window, 2, 10);
    pump->advance(5);
    // Counting from the first set, the new wait starts at 5 and ends at 55. At 45 nothing may have
    // come, although the old timer was due at 10; at 55 one delivery arrives.
    loop().setTimer(window, 2, 50); // replaces, restarts the wait
    pump->advance(40);
    EXPECT_TRUE(seen.empty());
    pump->advance(10);
    EXPECT_EQ(seen.size(), 1u);
}

namespace {
// The timer callback is a plain function without access to the fixture, so it records into a
// global that the test must clear first.
std::vector<std::pair<WindowId, TimerId>> g_procCalls;
void timerProc(WindowId w, MsgId, TimerId id, std::uint32_t) { g_procCalls.emplace_back(w, id); }
}

TEST_F(EventLoopTest, TimerProcRunsInsteadOfWindowProcedure)
{
    g_procCalls.clear();
    loop().setTimer(window, 21, 20, timerProc);
    pump->advance(20);
    ASSERT_EQ(g_procCalls.size(), 1u);
    EXPECT_EQ(g_procCalls[0], std::make_pair(window, TimerId{21}));
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventLoopTest, PaintComesWhenQueueIsEmptyAndQuitLast)
{
    // The order of the calls is deliberately not the order of delivery: the invalidation comes
    // first but waits for both posts, and the quit waits even for the post made after it.
    loop().invalidate(window);
    loop().post(window, msg::User);
    loop().postQuit(3);
    loop().post(window, msg::User + 1);
    Message m;
    std::vector<MsgId> got;
    // getMessage returns false on the quit but still fills m, which is why the quit is missing
    // from the collected ids and its exit code is read from m afterwards.
    while (loop().getMessage(m)) {
        got.push_back(m.id);
        loop().dispatch(m);
    }
    EXPECT_EQ(got, (std::vector<MsgId>{msg::User, msg::User + 1, msg::Paint}));
    EXPECT_EQ(m.id, msg::Quit);
    EXPECT_EQ(m.wParam, 3u);
    // The quit stays posted for an outer loop.
    EXPECT_FALSE(loop().getMessage(m));
}

TEST_F(EventLoopTest, NestedLoopAdvancesVirtualTimeToTheNextTimer)
{
    // A nested loop (like a modal box) blocks in getMessage; the pump moves
    // virtual time so the timer comes, and the nested loop ends on it.
    loop().setTimer(window, 5, 250);
    // With nothing queued, the blocking call must move the clock by exactly the 250 ms left on the
    // timer, neither stopping short nor jumping past it.
    const auto before = pump->clock().tickMs();
    Message m;
    ASSERT_TRUE(loop().getMessage(m));
    EXPECT_EQ(m.id, msg::Timer);
    EXPECT_EQ(pump->clock().tickMs() - before, 250u);
}

TEST_F(EventLoopTest, DestroyedWindowLosesMessagesAndTimers)
{
    loop().post(window, msg::User);
    loop().setTimer(window, 1, 10);
    loop().destroyWindow(window);
    EXPECT_FALSE(loop().isWindow(window));
    pump->advance(100);
    EXPECT_TRUE(seen.empty());
    // Zero is the failure result of setTimer; a destroyed window can't get a new timer.
    EXPECT_EQ(loop().setTimer(window, 1, 10), 0u);
}

TEST_F(EventLoopTest, TickWrapDoesNotStallTimers)
{
    // The tick is 16 ms short of wrapping, so the due time wraps to 84. Comparing plain numbers
    // would find the timer due at once; the check at 99 ms catches that.
    pump->clock().setTick(0xFFFF'FFF0u);
    loop().setTimer(window, 1, 100);
    pump->advance(99);
    EXPECT_TRUE(seen.empty());
    pump->advance(1);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(EventLoopTest, RunUntilWaitsForAnotherThread)
{
    std::thread t([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop().post(window, msg::User + 9);
    });
    // The zero does not bound real waiting, since the post arrives about 20 real milliseconds
    // later. A failed EXPECT carries on to the join; a failed ASSERT would return and destroy a
    // running thread object, which terminates the program.
    EXPECT_TRUE(pump->runUntil([this] { return !seen.empty(); }, 0));
    t.join();
    EXPECT_FALSE(pump->runUntil([] { return false; }, 100, std::chrono::milliseconds(30)));
}

// While a post is expected the loop watches its queue before it sleeps; the
// post still arrives in order, a quit still ends the loop, and a watch with
// nothing coming (even one asked for far too long) ends on its own.
TEST_F(EventLoopTest, AnExpectedPostArrivesInOrderAndTheWatchAlwaysEnds)
{
    loop().post(window, msg::User + 1);
    loop().expectPost(EventLoop::kMaxExpectedWindow);
    std::thread poster([this] { loop().post(window, msg::User + 2); });
    EXPECT_TRUE(pump->runUntil([this] { return seen.size() == 2; }, 0));
    poster.join();
    EXPECT_EQ(ids(), (std::vector<MsgId>{msg::User + 1, msg::User + 2}));

    // The loop variable is a duration and hides the fixture's window id. Even with an hour asked
    // for, the call has to come back on its 20 ms limit.
    for (const auto window : {EventLoop::kMaxExpectedWindow, std::chrono::microseconds(std::chrono::hours(1))}) {
        loop().expectPost(window);
        EXPECT_FALSE(pump->runUntil([] { return false; }, 0, std::chrono::milliseconds(20)));
    }

    loop().expectPost(EventLoop::kMaxExpectedWindow);
    std::thread quitter([this] { loop().postQuit(4); });
    Message m;
    EXPECT_FALSE(loop().getMessage(m));
    quitter.join();
    EXPECT_EQ(m.id, msg::Quit);
    EXPECT_EQ(m.wParam, 4u);
}

TEST_F(EventLoopTest, KeyDownTranslatesToCharacters)
{
    struct Case {
        int key;
        bool shift;
        WParam ch; // 0: nothing posted
    } cases[] = {
        {vk::Digit3, false, '3'}, {vk::Digit3, true, '#'}, {vk::Digit8, true, '*'}, {vk::A, false, 'a'},
        {vk::A, true, 'A'},       {vk::Left, false, 0},    {vk::F1, false, 0},      {vk::Return, false, '\r'},
    };
    for (const auto& c : cases) {
        seen.clear();
        // Shift is set or cleared for each case, so one case can't leak into the next. The
        // key-down itself is not dispatched, so the list can hold just the character that
        // translate posted.
        KeyState::setDownAtMessage(vk::Shift, c.shift);
        loop().translate(Message{window, msg::KeyDown, static_cast<WParam>(c.key), 1});
        pump->runUntilIdle();
        if (c.ch == 0) {
            EXPECT_TRUE(seen.empty()) << c.key;
        } else {
            ASSERT_EQ(seen.size(), 1u) << c.key;
            EXPECT_EQ(seen[0].id, msg::Char);
            EXPECT_EQ(seen[0].w, c.ch);
            EXPECT_EQ(seen[0].l, 1);
        }
    }
}

TEST_F(EventLoopTest, AcceleratorsSeeTheKeyStateOfTheirMessage)
{
    // A burst: Ctrl and Q both go down and up before anything is handled. The
    // accelerator must still see Ctrl held when the Q key-down is taken.
    AcceleratorTable table({{vk::A, true, 503}, {vk::Q, true, 501}});
    for (auto [id, key] : {std::pair{msg::KeyDown, vk::Control}, {msg::KeyDown, vk::Q}, {msg::KeyUp, vk::Q},
                           {msg::KeyUp, vk::Control}, {msg::KeyDown, vk::Q}})
        loop().post(window, id, static_cast<WParam>(key), 1);
    Message m;
    while (loop().peekMessage(m, true)) {
        // A message the table takes must skip both calls below, or Ctrl+Q would also reach the
        // window as a key and might give a character.
        if (!table.translate(m)) {
            loop().translate(m);
            loop().dispatch(m);
        }
    }
    std::vector<Recorded> commands;
    for (auto& r : seen)
        if (r.id == msg::Command)
            commands.push_back(r);
    ASSERT_EQ(commands.size(), 1u);
    // The command number sits in the low 16 bits and a 1 above them: 501 + 65536 = 66037.
    EXPECT_EQ(commands[0].w, 501u | (1u << 16));
    // The swallowed key-down gave no character; the later plain Q gave 'q'.
    std::vector<WParam> chars;
    for (auto& r : seen)
        if (r.id == msg::Char)
            chars.push_back(r.w);
    EXPECT_EQ(chars, std::vector<WParam>{'q'});
    EXPECT_FALSE(table.translate(Message{window, msg::KeyUp, vk::A, 1}));
}

} // namespace
