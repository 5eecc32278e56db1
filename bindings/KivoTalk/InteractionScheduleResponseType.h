/*
 * Wraps one or more schedules, or none, in a single answer object.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/InteractionScheduleType.h"

namespace KivoTalk {

// Offer schedules.
class InteractionScheduleResponseType : public Data<InteractionScheduleResponseType> {
public:
    static constexpr int TypeId = 44;
    static const detail::Schema& fieldTable();

    // The checkback interval sits in each schedule, not here, so schedules in one answer may carry
    // different ones.
    List<InteractionScheduleType> schedules;

    bool operator==(const InteractionScheduleResponseType&) const = default;
};

} // namespace KivoTalk
