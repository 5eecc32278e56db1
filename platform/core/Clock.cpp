/*
 * Keeps the clock in force in one atomic pointer that is never null, as installing null puts the
 * system clock back.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace plat {

namespace {
SystemClock g_system;
std::atomic<Clock*> g_current{&g_system};
}

Clock& Clock::current()
{
    return *g_current.load();
}

void Clock::install(Clock* clock)
{
    g_current.store(clock ? clock : &g_system);
}

std::uint32_t SystemClock::tickMs()
{
    using namespace std::chrono;
    // Keeps the low 32 bits, so the tick wraps to 0 about every 49.7 days; compare ticks with
    // tickReached.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::int64_t SystemClock::epochSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace plat
