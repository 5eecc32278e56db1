#include "platform/media/CallbackGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(CallbackGateTest, CloseWaitsForTheCallerInsideAndShutsOutLaterOnes)
{
    plat::CallbackGate gate;
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> touchedAfterClose{false};
    std::atomic<bool> closed{false};
    std::thread caller([&] {
        plat::CallbackGate::Pass pass(gate);
        ASSERT_TRUE(pass);
        entered = true;
        while (!release)
            std::this_thread::yield();
        // Still inside: close() has not returned yet.
        touchedAfterClose = closed.load();
    });
    while (!entered)
        std::this_thread::yield();
    std::thread closer([&] {
        gate.close();
        closed = true;
    });
    while (!gate.closed())
        std::this_thread::yield();
    EXPECT_FALSE(plat::CallbackGate::Pass(gate)); // shut for newcomers at once
    EXPECT_FALSE(closed.load());                  // but waiting for the one inside
    release = true;
    caller.join();
    closer.join();
    EXPECT_FALSE(touchedAfterClose.load());
    EXPECT_TRUE(closed.load());
    EXPECT_EQ(gate.inside(), 0);
}

// Many callers racing a close: none is inside once it returns, and none gets
// in afterwards (for the thread sanitizer as much as for the counts).
TEST(CallbackGateTest, NoCallerRunsPastAClose)
{
    plat::CallbackGate gate;
    std::atomic<bool> over{false};
    std::atomic<int> lateRuns{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i) {
        callers.emplace_back([&] {
            for (int n = 0; n < 200000; ++n) {
                plat::CallbackGate::Pass pass(gate);
                if (!pass)
                    return;
                if (over.load())
                    ++lateRuns;
            }
        });
    }
    std::this_thread::sleep_for(1ms); // let them run into each other; not a bound
    gate.close();
    over = true;
    for (auto& t : callers)
        t.join();
    EXPECT_EQ(lateRuns.load(), 0);
}

} // namespace
