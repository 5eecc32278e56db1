#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/ScheduledEventType.h"

namespace KivoTalk {

// A channel's offer schedule.
class InteractionScheduleType : public Data<InteractionScheduleType> {
public:
    static constexpr int TypeId = 45;
    static const detail::Schema& fieldTable();

    std::optional<int> checkbackInterval; // seconds until the schedule is to be asked for again
    List<ScheduledEventType> events;

    bool operator==(const InteractionScheduleType&) const = default;
};

} // namespace KivoTalk
