/*
 * Describes a schedule: its checkback interval and a list that can mix two kinds of event.
 */
#include "bindings/KivoTalk/InteractionScheduleType.h"

#include "bindings/KivoTalk/CallToActionType.h"
#include "bindings/KivoTalk/FeatureBannerAdType.h"
#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& InteractionScheduleType::fieldTable()
{
    // The events are typed by their base, so listOf also names the concrete types, whose full
    // definitions the includes above provide.
    static const detail::Schema table = detail::Schema::make<InteractionScheduleType>("interactionSchedule",
        detail::field("checkbackInterval", &InteractionScheduleType::checkbackInterval),
        detail::listOf<ScheduledEventType, CallToActionType, FeatureBannerAdType>("events", &InteractionScheduleType::events));
    return table;
}

} // namespace KivoTalk
