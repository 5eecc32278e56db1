#pragma once

#include "Framework/offers/ScheduledEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

// The offer schedule of one channel, current until its check-back time.
class ChannelEvents {
public:
    ChannelEvents() = default;
    virtual ~ChannelEvents() = default;
    ChannelEvents(const ChannelEvents&) = delete;
    ChannelEvents& operator=(const ChannelEvents&) = delete;

    // Takes the event and keeps the events sorted by start; false for null.
    bool addEvent(std::unique_ptr<ScheduledEvent> event);

    std::vector<std::unique_ptr<ScheduledEvent>> events; // by start, ascending
    std::int64_t checkbackTime = 0; // epoch seconds
    int channelId = 0;
};
