/*
 * Fixes the end of an exchange once, on the monotonic clock, and gives each call the smaller of
 * the per-call limit and the time left.
 */
#include "platform/net/TcpDeadline.h"

#include <algorithm>

namespace plat {

TcpDeadline::TcpDeadline(int perCallMs, int exchangeMs)
    : m_perCallMs(std::max(1, perCallMs)),
      m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, exchangeMs)))
{
}

std::optional<int> TcpDeadline::nextCallMs() const
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now()).count();
    if (left <= 0)
        return std::nullopt;
    // With 5000 per call and 1200 left, this gives 1200.
    return static_cast<int>(std::max<long long>(1, std::min<long long>(m_perCallMs, left)));
}

} // namespace plat
