/*
 * Runs the event loop on a virtual clock by alternating runPending with a clock step to the next
 * timer's due tick. The constructor installs the clock and the waiter and the destructor sets both
 * to null, so the lifetimes of two pumps must not overlap.
 */
#include "platform/core/HeadlessPump.h"

#include "platform/core/EventLoop.h"

namespace plat {

HeadlessPump::HeadlessPump(std::uint32_t startTick, std::int64_t startEpoch)
    : m_clock(startTick, startEpoch)
{
    Clock::install(&m_clock);
    EventLoop::instance().setWaiter(this);
}

HeadlessPump::~HeadlessPump()
{
    EventLoop::instance().setWaiter(nullptr);
    Clock::install(nullptr);
}

std::size_t HeadlessPump::runUntilIdle(std::size_t budget)
{
    return EventLoop::instance().runPending(budget);
}

void HeadlessPump::advance(std::uint32_t ms, std::size_t budget)
{
    auto& loop = EventLoop::instance();
    std::uint32_t spent = 0;
    std::size_t used = loop.runPending(budget);
    while (used < budget) {
        auto next = loop.msUntilNextTimer();
        // Only steps that fit are added to spent, so ms - spent cannot underflow. For advance(100)
        // with a timer every 40, the clock moves 40, 40 and a last 20.
        if (!next || *next > ms - spent) {
            m_clock.advance(ms - spent);
            loop.runPending(budget - used);
            return;
        }
        m_clock.advance(*next);
        spent += *next;
        used += loop.runPending(budget - used);
        if (*next == 0 && loop.queuedCount() == 0 && loop.msUntilNextTimer() == std::optional<std::uint32_t>(0))
            break; // a due timer that cannot be queued; do not spin
    }
}

bool HeadlessPump::runUntil(const std::function<bool()>& done, std::uint32_t virtualBudgetMs,
                            std::chrono::milliseconds realBudget)
{
    auto& loop = EventLoop::instance();
    const auto start = std::chrono::steady_clock::now();
    std::uint32_t spent = 0;
    for (;;) {
        loop.runPending(100000);
        if (done())
            return true;
        if (std::chrono::steady_clock::now() - start >= realBudget)
            return false;
        auto next = loop.msUntilNextTimer();
        if (next && *next <= virtualBudgetMs - spent) {
            m_clock.advance(*next);
            // A step of 0 uses no virtual budget, so the short real wait keeps the loop from
            // spinning.
            spent += *next;
            if (*next == 0)
                loop.waitForPost(1);
            continue;
        }
        // Nothing more is due within the virtual budget: wait for other threads.
        loop.waitForPost(5);
    }
}

void HeadlessPump::wait(std::optional<std::uint32_t> timeoutMs)
{
    if (timeoutMs && *timeoutMs > 0) {
        m_clock.advance(*timeoutMs);
        return;
    }
    // Without a timeout only another thread can end the wait; after 10 ms getMessage looks again
    // and comes back here.
    if (!timeoutMs)
        EventLoop::instance().waitForPost(10);
}

} // namespace plat
