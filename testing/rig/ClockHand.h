#pragma once

#include "platform/core/Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace rig {

// Moves a virtual clock from another thread while the UI thread is blocked in
// a wait bounded by `bound` ms counted from when the hand was made. Once
// `begun` (called on the hand's thread; it may block) answers true, the hand
// moves the clock to one millisecond short of the bound, pauses briefly in
// real time, then moves it to the bound exactly. Only when the wait still has
// not ended after kGraceMs of real time does it move on, a second at a time,
// so that a wrong bound ends the test instead of hanging it. The grace is
// shorter than the bounds it is used with, so a wait that ends only by real
// time shows as waiting too long.
//
// Threads: made, finished and destroyed on the waiting (UI) thread.
class ClockHand {
public:
    static constexpr auto kPause = std::chrono::milliseconds(20);
    static constexpr auto kGraceMs = std::chrono::milliseconds(2000);

    struct Result {
        bool begun = false;
        bool endedEarly = false;  // the wait ended before the clock reached the bound
        std::uint32_t waited = 0; // clock ms from the hand's making to finish()
    };

    ClockHand(plat::VirtualClock& clock, std::uint32_t bound, std::function<bool()> begun)
        : m_clock(clock)
        , m_origin(clock.tickMs())
        , m_bound(bound)
        , m_thread([this, begun = std::move(begun)] { run(begun); })
    {
    }
    ~ClockHand() { finish(); }
    ClockHand(const ClockHand&) = delete;
    ClockHand& operator=(const ClockHand&) = delete;

    // The wait has ended: stops the hand and tells what it saw.
    Result finish()
    {
        {
            std::lock_guard guard(m_lock);
            if (!m_ended)
                m_result.waited = m_clock.tickMs() - m_origin;
            m_ended = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_result;
    }

private:
    void run(const std::function<bool()>& begun)
    {
        const bool started = begun();
        std::unique_lock guard(m_lock);
        m_result.begun = started;
        if (!started || m_ended)
            return;
        moveTo(m_origin + m_bound - 1);
        m_changed.wait_for(guard, kPause, [this] { return m_ended; });
        if (m_ended) {
            m_result.endedEarly = true;
            return;
        }
        moveTo(m_origin + m_bound);
        if (m_changed.wait_for(guard, kGraceMs, [this] { return m_ended; }))
            return;
        while (!m_ended) {
            m_clock.advance(1000);
            m_changed.wait_for(guard, std::chrono::milliseconds(10), [this] { return m_ended; });
        }
    }

    // Forward only, so the wall-clock seconds keep step with the tick.
    void moveTo(std::uint32_t tick)
    {
        const std::uint32_t now = m_clock.tickMs();
        if (tick != now && plat::tickReached(tick, now))
            m_clock.advance(tick - now);
    }

    plat::VirtualClock& m_clock;
    const std::uint32_t m_origin;
    const std::uint32_t m_bound;
    std::mutex m_lock; // guards m_ended and m_result
    std::condition_variable m_changed;
    bool m_ended = false;
    Result m_result;
    std::thread m_thread; // last: started once everything above exists
};

} // namespace rig
