#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Waiter.h"

#include <chrono>
#include <cstddef>
#include <functional>

namespace plat {

// Drives the event loop on a virtual clock for headless runs. While alive it
// is the installed clock's owner and the loop's waiter: a blocking wait (for
// example a nested message-box loop) moves virtual time to the next timer.
// Every pump has a budget, since a run with animations never goes idle.
class HeadlessPump final : public Waiter {
public:
    explicit HeadlessPump(std::uint32_t startTick = 1000, std::int64_t startEpoch = 1'800'000'000);
    ~HeadlessPump() override;
    HeadlessPump(const HeadlessPump&) = delete;
    HeadlessPump& operator=(const HeadlessPump&) = delete;

    VirtualClock& clock() { return m_clock; }

    // Dispatches everything due now, at most `budget` messages.
    std::size_t runUntilIdle(std::size_t budget = 100000);
    // Moves virtual time forward by `ms`, stopping at every timer due on the way.
    void advance(std::uint32_t ms, std::size_t budget = 1000000);
    // Pumps until `done` answers true: virtual time may move up to
    // `virtualBudgetMs`; real time (for answers from other threads) up to `realBudget`.
    bool runUntil(const std::function<bool()>& done, std::uint32_t virtualBudgetMs,
                  std::chrono::milliseconds realBudget = std::chrono::milliseconds(5000));

    void wait(std::optional<std::uint32_t> timeoutMs) override;
    void wake() override {}

private:
    VirtualClock m_clock;
};

} // namespace plat
