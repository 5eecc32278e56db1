#pragma once

#include <map>
#include <set>

// The requests a requester has on their way, by item id, and the items whose
// last request failed. A failed item may be asked for again only kRetryMs of
// application time (Utils::getTime) after its failure, so a failing service
// is not asked in a tight loop. UI thread only.
class RequestMarks {
public:
    static constexpr long kRetryMs = 5000;

    bool inFlight(int id) const { return pending.count(id) != 0; }
    // Nothing on its way and no failure within kRetryMs before `nowMs`.
    bool mayAsk(int id, long nowMs) const { return !inFlight(id) && retryIn(id, nowMs) == 0; }
    // Milliseconds until a failed item may be asked again; 0 when it may now.
    long retryIn(int id, long nowMs) const;
    void asked(int id);
    void answered(int id);
    void failed(int id, long nowMs);

    // The wait left after a failure at `failedAtMs` (negative: none).
    static long waitLeft(long failedAtMs, long nowMs);

private:
    std::set<int> pending;
    std::map<int, long> failures; // failure time by id, application ms
};
