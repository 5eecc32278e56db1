#pragma once

#include <atomic>
#include <cstdint>

namespace plat {

// Time source of the platform: a 32-bit millisecond tick that wraps, and wall
// clock seconds since 1970 (UTC). Installed once; tests install a VirtualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t tickMs() = 0;
    virtual std::int64_t epochSeconds() = 0;
    // True when time only moves when told to (headless runs).
    virtual bool isVirtual() const { return false; }

    // The clock in force; the system clock unless another was installed.
    static Clock& current();
    // Installs `clock` (not owned; must outlive its use); null restores the system clock.
    static void install(Clock* clock);
};

class SystemClock final : public Clock {
public:
    std::uint32_t tickMs() override;
    std::int64_t epochSeconds() override;
};

// Moves only through advance()/set(). Thread-safe reads.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::uint32_t startTick = 1000, std::int64_t startEpoch = 1'800'000'000)
        : m_tick(startTick), m_epochMs(startEpoch * 1000) {}

    std::uint32_t tickMs() override { return m_tick.load(); }
    std::int64_t epochSeconds() override { return m_epochMs.load() / 1000; }
    bool isVirtual() const override { return true; }

    void advance(std::uint32_t ms)
    {
        m_tick.fetch_add(ms);
        m_epochMs.fetch_add(ms);
    }
    void setTick(std::uint32_t tick) { m_tick.store(tick); }
    void setEpoch(std::int64_t seconds) { m_epochMs.store(seconds * 1000); }

private:
    std::atomic<std::uint32_t> m_tick;
    std::atomic<std::int64_t> m_epochMs;
};

// Wrap-safe comparison of two ticks: true when a is at or after b.
constexpr bool tickReached(std::uint32_t now, std::uint32_t due)
{
    return static_cast<std::int32_t>(now - due) >= 0;
}

} // namespace plat
