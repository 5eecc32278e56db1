#pragma once

#include "Framework/offers/ScheduledEventKind.h"
#include "Framework/offers/ScheduledOffer.h"

#include <cstdint>
#include <memory>
#include <vector>

// One timed event of a channel's offer schedule; it runs in [start, start + duration).
class ScheduledEvent {
public:
    ScheduledEvent() = default;
    virtual ~ScheduledEvent() = default;
    ScheduledEvent(const ScheduledEvent&) = delete;
    ScheduledEvent& operator=(const ScheduledEvent&) = delete;

    // Epoch seconds, in 64 bits so that start + duration cannot overflow.
    std::int64_t end() const { return static_cast<std::int64_t>(start) + duration; }
    bool isRunning(std::int64_t now) const { return start <= now && now < end(); }

    std::vector<std::unique_ptr<ScheduledOffer>> offers; // in the answer's order
    ScheduledEventKind kind = ScheduledEventKind::Other;
    int channelId = 0;
    int start = 0;    // epoch seconds
    int duration = 0; // seconds
    int bannerIconId = 0;
};
