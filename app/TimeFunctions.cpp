/*
 * Reads the platform clock and breaks a count of seconds into local calendar fields with the C
 * library's reentrant conversion.
 */
#include "app/TimeFunctions.h"

#include "platform/core/Clock.h"

#include <ctime>
#include <limits>

std::int64_t getEpochSeconds()
{
    return plat::Clock::current().epochSeconds();
}

bool epochToSystemTime(std::int64_t seconds, SystemTime& out)
{
    // Tested before the cast, because a narrower time_t would silently turn a large count into
    // another date.
    if (seconds < std::numeric_limits<std::time_t>::min() || seconds > std::numeric_limits<std::time_t>::max())
        return false;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return false;
    // tm_year counts from 1900, so this keeps the addition below from overflowing.
    if (local.tm_year > std::numeric_limits<int>::max() - 1900)
        return false;
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.dayOfWeek = local.tm_wday;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.milliseconds = 0;
    return true;
}
