#pragma once

#include <chrono>
#include <optional>

namespace plat {

// The end of one exchange over TCP. Every blocking call is bounded by the
// per-call time-out and by the time left, so a peer that trickles, or never
// ends what it sends, cannot hold the exchange past its end. A value; any
// thread may read it.
class TcpDeadline {
public:
    TcpDeadline(int perCallMs, int exchangeMs);

    // Milliseconds the next call may take, never 0 (which a socket takes as
    // no time-out at all); none when no time is left.
    std::optional<int> nextCallMs() const;

private:
    int m_perCallMs;
    std::chrono::steady_clock::time_point m_end;
};

} // namespace plat
