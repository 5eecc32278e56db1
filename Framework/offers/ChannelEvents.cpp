/*
 * Inserts an event and sorts again at once; the sort is stable, so events with equal starts keep
 * their arrival order.
 */
#include "Framework/offers/ChannelEvents.h"

#include <algorithm>

bool ChannelEvents::addEvent(std::unique_ptr<ScheduledEvent> event)
{
    if (!event)
        return false;
    events.push_back(std::move(event));
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a->start < b->start; });
    return true;
}
