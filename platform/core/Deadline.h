#pragma once

#include "platform/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

// A time limit for a thread that waits for another thread's work. It passes
// when `ms` have gone by on the platform clock (virtual in headless runs, so
// a test can move it) or in real time, whichever comes first: real time keeps
// a wait bounded when nothing moves a virtual clock.
class Deadline {
public:
    explicit Deadline(std::uint32_t ms)
        : m_clock(Clock::current())
        , m_due(m_clock.tickMs() + ms)
        , m_realDue(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms))
    {
    }

    bool passed() const
    {
        return tickReached(m_clock.tickMs(), m_due) || std::chrono::steady_clock::now() >= m_realDue;
    }

    // Waits on `changed` until `done()` holds (true) or the limit passes
    // (false). Whoever makes `done` true notifies `changed` after taking and
    // releasing `lock`'s mutex. A virtual clock is looked at every few
    // milliseconds, as moving it notifies nobody.
    template <typename Done>
    bool wait(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, Done done) const
    {
        const auto slice = std::chrono::milliseconds(2);
        while (!done()) {
            if (passed())
                return false;
            const auto until = m_clock.isVirtual() ? std::min(m_realDue, std::chrono::steady_clock::now() + slice)
                                                   : m_realDue;
            changed.wait_until(lock, until);
        }
        return true;
    }

private:
    Clock& m_clock;
    const std::uint32_t m_due;
    const std::chrono::steady_clock::time_point m_realDue;
};

} // namespace plat
