/*
 * Moves an id between two records, in flight and failed; each change clears the other record, so
 * an id is in at most one.
 */
#include "Framework/guide/RequestMarks.h"

long RequestMarks::waitLeft(long failedAtMs, long nowMs)
{
    if (failedAtMs < 0)
        return 0;
    const long since = nowMs - failedAtMs;
    // A clock that went back counts as a wait that is over.
    if (since < 0 || since >= kRetryMs)
        return 0;
    // A failure at 10000 looked at from 12000 leaves 3000 ms.
    return kRetryMs - since;
}

long RequestMarks::retryIn(int id, long nowMs) const
{
    auto it = failures.find(id);
    return it == failures.end() ? 0 : waitLeft(it->second, nowMs);
}

void RequestMarks::asked(int id)
{
    failures.erase(id);
    pending.insert(id);
}

void RequestMarks::answered(int id)
{
    pending.erase(id);
    failures.erase(id);
}

void RequestMarks::failed(int id, long nowMs)
{
    pending.erase(id);
    failures[id] = nowMs;
}
